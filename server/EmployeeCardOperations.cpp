/*
 * Handles the kv3 station operations on employee cards: status changes, bringing installments
 * forward, dependant, limit and cost-help changes, recomputing a card's accumulated value, setting
 * employee passwords and issuing cards from a list. handle dispatches by operation name.
 * incFuncXML and the ajustAcum operations go straight to their handlers. All the others first need
 * a parsed prmAlt row whose sender userRefusal accepts through m_accounts. Each writing method
 * opens a WriteTransaction on m_db and returns an error reply before commit at the first failed
 * check or query. It answers with text starting SUCESSO only after commit.
 */
#include "EmployeeCardOperations.h"

#include "CardCancellations.h"
#include "DocDigits.h"
#include "ReplyText.h"
#include "SecretHash.h"
#include "WriteTransaction.h"
#include "common/core/Money.h"
#include "service/protocol/Packing.h"
#include "service/protocol/RecordList.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

QString field(const protocol::TRegist &r, const char *name)
{
    // Values are trimmed, so a field holding only blanks compares equal to empty in every check
    // below.
    return protocol::vlrRegByName(r, QLatin1String(name)).trimmed();
}

// Only the first record of the XML table is used. An unparsable or empty table yields nullopt,
// which handle answers with REQUISICAO INVALIDA.
std::optional<protocol::TRegist> firstRow(const QString &text)
{
    protocol::TblTemp rows;
    if (!protocol::setTblTempXMLSt(text, rows) || rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Logs the driver's error text. Every caller turns false into kServerError.
bool run(QSqlQuery &q)
{
    if (!q.exec()) {
        qWarning("zentrix-server: %s", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

using Transaction = WriteTransaction;

// This is the single reply used for every database failure in this file.
const QString kServerError = QStringLiteral("ERRO NO SERVIDOR. NADA FOI ALTERADO");

} // namespace

QList<ServiceHandler::OperationKey> EmployeeCardOperations::operations() const
{
    QList<OperationKey> ops;
    // Any name added here also needs a branch in handle. Otherwise, once the prmAlt and user
    // checks pass, it falls into changeEmployee.
    for (const char *op : { "altStatCart", "altDepFunc", "altLimitFunc", "altAjuCust",
             "getAntParcFut", "ajustAcum", "ajustAcumTp2", "altIdUser", "incFuncXML" })
        ops.append({ QStringLiteral("kv3"), QLatin1String(op) });
    return ops;
}

OperationResult EmployeeCardOperations::handle(const OperationCall &call)
{
    OperationResult r;
    const QString name = call.name();
    QString reply;
    // The order matters. The identity check comes first. incFuncXML and ajustAcum read their own
    // parameters and skip the prmAlt sender check. Every later branch needs a parsed request and
    // an accepted user.
    if (!call.identityOk) {
        reply = errorReply(kIdentityRefused);
    } else if (name == u"incFuncXML") {
        reply = issueCards(call.text("cnpjDec"), call.text("arqXML"), call.text("tpCart"));
    } else if (name.startsWith(u"ajustAcum")) {
        reply = recomputeAccumulated(
            call.text("nrCartao"), call.text("nrCPF"), call.text("nrCNPJ"));
    } else if (const auto req = firstRow(call.text("prmAlt")); !req) {
        reply = errorReply(QStringLiteral("REQUISICAO INVALIDA"));
    } else if (const QString refusal = userRefusal(*req); !refusal.isEmpty()) {
        reply = errorReply(refusal);
    } else if (name == u"altStatCart") {
        reply = changeStatus(*req);
    } else if (name == u"getAntParcFut") {
        reply = bringForward(*req);
    } else if (name == u"altIdUser") {
        reply = setPasswords(*req, call.text("prmUser"));
    } else {
        // Only altDepFunc, altLimitFunc and altAjuCust reach this branch.
        reply = changeEmployee(name, *req);
    }
    r.value = reply;
    // detail keeps at most the reply's first 80 characters.
    r.detail = reply.left(80);
    return r;
}

QString EmployeeCardOperations::userRefusal(const protocol::TRegist &sender)
{
    // The sender's login and password are validated against its institution, passed as CNPJ_FORNE
    // in digits only, with TIPO_AUTOR fixed at "1".
    const QString check = protocol::recordListText(
        { QStringLiteral("LOGIN_USER"), QStringLiteral("SENHA_USER"), QStringLiteral("CNPJ_FORNE"),
            QStringLiteral("TIPO_AUTOR") },
        { field(sender, "LOGIN_USER"), field(sender, "SENHA_USER"),
            digitsOf(field(sender, "CNPJ_INSTI")), QStringLiteral("1") });
    const QString answer = m_accounts.validateUser(check);
    if (answer == u"SUCESSO")
        return {};
    // The refusal's own message (it names the user, so the station forgets its login).
    const QString prefix = QStringLiteral("ERRO ENCONTRADO: MENSA_RETOR=");
    // The accounts reply prefix and a trailing bar are removed. For example, "ERRO ENCONTRADO:
    // MENSA_RETOR=USUARIO BLOQUEADO|" becomes "USUARIO BLOQUEADO". Any other text is passed back
    // whole.
    QString why = answer.startsWith(prefix) ? answer.mid(prefix.size()) : answer;
    if (why.endsWith(u'|'))
        why.chop(1);
    return why;
}

QString EmployeeCardOperations::changeStatus(const protocol::TRegist &req)
{
    const QString inst = digitsOf(field(req, "CNPJ_INSTI"));
    const QString card = paddedDigits(field(req, "NUMER_CARTA"), 10);
    const QString status = field(req, "STATU_CARTA");
    const bool dismissal = field(req, "DEMIS_FUNCI") == u"1";
    // The status is checked before the transaction opens. Only "0" to "3" pass, and those same
    // values index texts below.
    if (!QStringList{ "0", "1", "2", "3" }.contains(status))
        return errorReply(QStringLiteral("SITUACAO DO CARTAO INVALIDA"));

    Transaction tx(m_db);
    if (!tx.ok())
        return errorReply(kServerError);
    QString current;
    if (const QString no = cardStatus(card, inst, current); !no.isEmpty())
        return no;
    // A cancelled card ("2") is final. Asking for the status it already has is also refused, so
    // every success changes exactly one card.
    if (current == u"2")
        return errorReply(QStringLiteral("CARTAO CANCELADO NAO PODE TER A SITUACAO ALTERADA"));
    if (current == status)
        return errorReply(QStringLiteral("O CARTAO JA ESTA NESSA SITUACAO"));
    QSqlQuery upd(m_db);
    upd.prepare(QStringLiteral("UPDATE KV_CARTAO SET SITUA_CARTA = ? WHERE NUMER_CARTA = ?"));
    upd.addBindValue(status);
    upd.addBindValue(card);
    if (!run(upd))
        return errorReply(kServerError);
    int moved = 0;
    // moved stays 0 unless the card is being cancelled on dismissal. The assignment only runs when
    // both conditions hold, and a negative result means the update failed.
    if (status == u"2" && dismissal && (moved = dueToday(card)) < 0)
        return errorReply(kServerError);
    // Every cancellation is recorded with the clock's time, the dismissal flag and the sender's
    // login, inside the same transaction as the status change.
    if (status == u"2"
        && !CardCancellations(m_db).record(card, inst, m_clock(), dismissal, field(req, "LOGIN_USER")))
        return errorReply(kServerError);
    if (!tx.commit())
        return errorReply(kServerError);
    static const QStringList texts { "BLOQUEADO TEMPORARIAMENTE", "ATIVADO", "CANCELADO",
        "BLOQUEADO" };
    // For example, status "3" on card 0000000042 gives "SUCESSO: CARTAO 0000000042 BLOQUEADO".
    QString text = QStringLiteral("SUCESSO: CARTAO %1 %2").arg(card, texts[status.toInt()]);
    if (dismissal && status == u"2")
        text += QStringLiteral(". %1 VENDA(S) COM PARCELAS FUTURAS TRAZIDAS PARA HOJE").arg(moved);
    return text;
}

int EmployeeCardOperations::dueToday(const QString &card)
{
    // Due dates are compared as yyyy-MM-dd text, whose order matches date order. Open sales ('A')
    // due after today are moved to today.
    const QString today = m_clock().date().toString(QStringLiteral("yyyy-MM-dd"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE KV_VENDA SET VENCI_VENDA = ? WHERE CARTA_VENDA = ? "
                             "AND SITUA_VENDA = 'A' AND VENCI_VENDA > ?"));
    q.addBindValue(today);
    q.addBindValue(card);
    q.addBindValue(today);
    if (!run(q))
        return -1;
    // Returns the number of sales moved, or -1 if the update failed. For example, three open sales
    // with two due later returns 2.
    return q.numRowsAffected();
}

QString EmployeeCardOperations::cardStatus(const QString &card, const QString &inst, QString &status)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT SITUA_CARTA FROM KV_CARTAO WHERE NUMER_CARTA = ? AND CNPJ_INSTI = ?"));
    q.addBindValue(card);
    q.addBindValue(inst);
    if (!run(q))
        return errorReply(kServerError);
    // A card that is missing and a card belonging to another institution get the same refusal.
    if (!q.next())
        return errorReply(QStringLiteral("CARTAO %1 NAO PERTENCE A ESTA INSTITUICAO").arg(card));
    // The status out-parameter is written only on success. An empty return means the card was
    // found.
    status = q.value(0).toString().trimmed();
    return {};
}

QString EmployeeCardOperations::bringForward(const protocol::TRegist &req)
{
    const QString inst = digitsOf(field(req, "CNPJ_INSTI"));
    const QString card = paddedDigits(field(req, "NUMER_CARTA"), 10);
    Transaction tx(m_db);
    if (!tx.ok())
        return errorReply(kServerError);
    QString current;
    if (const QString no = cardStatus(card, inst, current); !no.isEmpty())
        return no;
    // The status read above is not checked, so only the card's institution limits this operation.
    const int moved = dueToday(card);
    if (moved < 0 || !tx.commit())
        return errorReply(kServerError);
    return QStringLiteral("SUCESSO: %1 VENDA(S) COM PARCELAS FUTURAS TRAZIDAS PARA HOJE").arg(moved);
}

QString EmployeeCardOperations::changeEmployee(const QString &operation, const protocol::TRegist &req)
{
    const QString inst = digitsOf(field(req, "CNPJ_INSTI"));
    const QString cpf = paddedDigits(field(req, "CPF_FUNCI"), 11);
    const QString value = field(req, "VALOR_ATUAL");

    Transaction tx(m_db);
    if (!tx.ok())
        return errorReply(kServerError);
    QSqlQuery emp(m_db);
    // The join checks that the employee belongs to the institution and reads its type and maximum
    // limit in one query.
    emp.prepare(QStringLiteral(
        "SELECT I.TIPO_INSTI, I.LIMIT_LIMIT FROM KV_FUNCIONARIO F JOIN KV_INSTITUICAO I "
        "ON I.CNPJ_INSTI = F.CNPJ_INSTI WHERE F.CNPJ_INSTI = ? AND F.CPF_FUNCI = ?"));
    emp.addBindValue(inst);
    emp.addBindValue(cpf);
    if (!run(emp))
        return errorReply(kServerError);
    if (!emp.next())
        return errorReply(QStringLiteral("FUNCIONARIO NAO PERTENCE A ESTA INSTITUICAO"));
    const QString type = emp.value(0).toString().trimmed();
    const qint64 maximum = emp.value(1).toLongLong();

    QSqlQuery upd(m_db);
    QString done;
    // The dependant is stored in upper case without parsing. This is allowed for any institution
    // type.
    if (operation == u"altDepFunc") {
        upd.prepare(QStringLiteral(
            "UPDATE KV_FUNCIONARIO SET DEPEN_FUNCI = ? WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"));
        upd.addBindValue(value.toUpper());
        done = QStringLiteral("SUCESSO: DEPENDENTE ALTERADO");
    } else {
        // An empty value counts as zero. That is refused for a limit but accepted as a cost help
        // of zero.
        const std::optional<Money> amount = Money::parse(value.isEmpty() ? QStringLiteral("0") : value);
        if (!amount || amount->isNegative())
            return errorReply(QStringLiteral("VALOR INVALIDO"));
        const qint64 cents = amount->cents();
        // Institutions of type "3" or "4" cannot have limits or cost help changed from a station.
        if (type == u"3" || type == u"4")
            return errorReply(QStringLiteral("VALOR DEFINIDO PELA ZENTRIX PARA ESTE TIPO DE INSTITUICAO"));
        if (operation == u"altLimitFunc") {
            if (cents <= 0)
                return errorReply(QStringLiteral("LIMITE DO CARTAO INVALIDO"));
            // A maximum of 0 means no cap. With a maximum of 50000 cents, a new limit of 60000 is
            // refused, and the message shows the maximum formatted from cents.
            if (maximum > 0 && cents > maximum)
                return errorReply(QStringLiteral("LIMITE DO CARTAO MAIOR QUE O MAXIMO PERMITIDO (%1)")
                                      .arg(Money::fromCents(maximum).format(2, true)));
            QSqlQuery cards(m_db);
            // Only the employee's non-cancelled cards get the new limit. Cancelled ones keep
            // theirs.
            cards.prepare(QStringLiteral("UPDATE KV_CARTAO SET LIMIT_CARTA = ? WHERE CNPJ_INSTI = ? "
                                         "AND CPF_FUNCI = ? AND SITUA_CARTA <> '2'"));
            cards.addBindValue(qint64(cents));
            cards.addBindValue(inst);
            cards.addBindValue(cpf);
            if (!run(cards))
                return errorReply(kServerError);
            upd.prepare(QStringLiteral(
                "UPDATE KV_FUNCIONARIO SET LIMIT_PADRA = ? WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"));
            upd.addBindValue(qint64(cents));
            done = QStringLiteral("SUCESSO: LIMITE ALTERADO");
        } else {
            // Keeps one cost-help row per CPF and institution: a second call replaces the value
            // instead of adding a row.
            upd.prepare(QStringLiteral("INSERT INTO KV_AJUDACUSTO (VALOR_AJUDA, CNPJ_INSTI, "
                                       "CPF_AJUDA) VALUES (?, ?, ?) ON CONFLICT (CPF_AJUDA, "
                                       "CNPJ_INSTI) DO UPDATE SET VALOR_AJUDA = "
                                       "excluded.VALOR_AJUDA"));
            upd.addBindValue(qint64(cents));
            done = QStringLiteral("SUCESSO: AJUDA DE CUSTO ALTERADA");
        }
    }
    // Every statement prepared above ends with the institution and CPF placeholders, so they are
    // bound here once, after the operation's own value.
    upd.addBindValue(inst);
    upd.addBindValue(cpf);
    if (!run(upd) || !tx.commit())
        return errorReply(kServerError);
    return done;
}

QString EmployeeCardOperations::recomputeAccumulated(
    const QString &cardText, const QString &cpfText, const QString &cnpjText)
{
    const QString card = paddedDigits(cardText, 10);
    Transaction tx(m_db);
    if (!tx.ok())
        return errorReply(kServerError);
    QSqlQuery q(m_db);
    // The card must belong to both the given CPF and the given institution.
    q.prepare(QStringLiteral(
        "SELECT 1 FROM KV_CARTAO WHERE NUMER_CARTA = ? AND CPF_FUNCI = ? AND CNPJ_INSTI = ?"));
    q.addBindValue(card);
    q.addBindValue(paddedDigits(cpfText, 11));
    q.addBindValue(digitsOf(cnpjText));
    if (!run(q))
        return errorReply(kServerError);
    if (!q.next())
        return errorReply(QStringLiteral("CARTAO NAO LOCALIZADO PARA ESTE CPF E INSTITUICAO"));
    QSqlQuery sum(m_db);
    // coalesce makes a card with no open sales recompute to 0. Open sales of 1500 and 2350 cents
    // store 3850.
    sum.prepare(QStringLiteral("SELECT coalesce(sum(VALOR_VENDA), 0) FROM KV_VENDA "
                               "WHERE CARTA_VENDA = ? AND SITUA_VENDA = 'A'"));
    sum.addBindValue(card);
    if (!run(sum) || !sum.next())
        return errorReply(kServerError);
    const qint64 cents = sum.value(0).toLongLong();
    QSqlQuery upd(m_db);
    upd.prepare(QStringLiteral("UPDATE KV_CARTAO SET ACUMU_CARTA = ? WHERE NUMER_CARTA = ?"));
    upd.addBindValue(qint64(cents));
    upd.addBindValue(card);
    if (!run(upd) || !tx.commit())
        return errorReply(kServerError);
    return QStringLiteral("SUCESSO: VALOR ACUMULADO DO CARTAO %1 RECALCULADO: %2")
        .arg(card, Money::fromCents(cents).format(2, true));
}

QString EmployeeCardOperations::setPasswords(const protocol::TRegist &sender, const QString &list)
{
    const QString inst = digitsOf(field(sender, "CNPJ_INSTI"));
    protocol::TblTemp rows;
    if (!protocol::setTblTempXMLSt(list, rows) || rows.isEmpty())
        return errorReply(QStringLiteral("NENHUMA SENHA FOI ENVIADA"));
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    Transaction tx(m_db);
    if (!tx.ok())
        return errorReply(kServerError);
    for (const protocol::TRegist &row : rows) {
        const QString cpf = paddedDigits(field(row, "CPF_FUNCI"), 11);
        const QString password = field(row, "ID_USER");
        // Each password must be exactly six digits: "12345" and "12345a" are both refused. One bad
        // row stops the whole list before commit.
        if (!sixDigits.match(password).hasMatch())
            return errorReply(QStringLiteral("SENHA INVALIDA PARA O CPF %1: SEIS DIGITOS").arg(cpf));
        QSqlQuery upd(m_db);
        upd.prepare(QStringLiteral(
            "UPDATE KV_FUNCIONARIO SET SENHA_FUNCI = ? WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"));
        // The database stores a SecretHash built from the password's MD5 digest.
        upd.addBindValue(SecretHash::fromDigest(protocol::getMD5(password)));
        upd.addBindValue(inst);
        upd.addBindValue(cpf);
        if (!run(upd))
            return errorReply(kServerError);
        // Zero affected rows means the CPF is not an employee of this institution.
        if (upd.numRowsAffected() != 1)
            return errorReply(QStringLiteral("CPF %1 NAO PERTENCE A ESTA INSTITUICAO").arg(cpf));
    }
    if (!tx.commit())
        return errorReply(kServerError);
    return QStringLiteral("SUCESSO");
}

QString EmployeeCardOperations::issueCards(
    const QString &cnpjText, const QString &list, const QString &cardTypeText)
{
    const QString inst = digitsOf(cnpjText);
    // A blank card type defaults to "1". Type "3" switches on the loyalty rules below.
    const QString cardType = cardTypeText.trimmed().isEmpty() ? QStringLiteral("1") : cardTypeText.trimmed();
    protocol::TblTemp rows;
    if (!protocol::setTblTempXMLSt(list, rows) || rows.isEmpty())
        return errorReply(QStringLiteral("NENHUM CARTAO FOI SOLICITADO"));
    Transaction tx(m_db);
    if (!tx.ok())
        return errorReply(kServerError);
    QSqlQuery ins(m_db);
    ins.prepare(QStringLiteral("SELECT SITUA_INSTI, TIPO_INSTI, LIMIT_LIMIT FROM KV_INSTITUICAO WHERE CNPJ_INSTI = ?"));
    ins.addBindValue(inst);
    if (!run(ins))
        return errorReply(kServerError);
    // The institution must exist and have SITUA_INSTI "1".
    if (!ins.next() || ins.value(0).toString().trimmed() != u"1")
        return errorReply(QStringLiteral("INSTITUICAO INEXISTENTE OU INATIVA"));
    const QString instType = ins.value(1).toString().trimmed();
    const qint64 maximum = ins.value(2).toLongLong();
    // Loyalty requests mark every customer with the same registration text ("FD"): it
    // is no registration number, so it is not held to be unique.
    const bool loyalty = cardType == u"3";

    QSqlQuery top(m_db);
    // Numbering continues from the highest card number across all institutions. A maximum of 41
    // gives 0000000042. An empty table gives NULL, read as 0, so the first card is 0000000001.
    if (!top.exec(QStringLiteral("SELECT max(CAST(NUMER_CARTA AS BIGINT)) FROM KV_CARTAO")) || !top.next())
        return errorReply(kServerError);
    qint64 next = top.value(0).toLongLong() + 1;
    const QString today = m_clock().date().toString(QStringLiteral("yyyy-MM-dd"));
    QSet<QString> seenCpf, seenReg;
    QStringList issued;
    for (const protocol::TRegist &row : rows) {
        const QString reg = field(row, "MATRICULA");
        const QString cpf = digitsOf(field(row, "CPF"));
        const QString name = field(row, "USUARIO").toUpper();
        const QString dependant = field(row, "DEPENDENTE").toUpper();
        const auto limit = Money::parse(field(row, "LIMITE").isEmpty() ? QStringLiteral("0") : field(row, "LIMITE"));
        // A card in the institution's own name carries its CNPJ (or digits that begin like it).
        const bool ownName = (cpf.size() == 14 || cpf.size() == 11) && cpf.left(8) == inst.left(8);
        if (!ownName && (cpf.size() != 11 || cpfWithDigits(cpf.left(9)) != cpf))
            return errorReply(QStringLiteral("CPF INVALIDO: %1").arg(cpf));
        if (name.isEmpty())
            return errorReply(QStringLiteral("USUARIO DO CARTAO NAO INFORMADO (CPF %1)").arg(cpf));
        // A food card and a loyalty card may start without limit (a loyalty customer's
        // credit is approved later, or never: a partner's members have none).
        if (!limit || limit->isNegative() || (limit->isZero() && instType != u"3" && !loyalty))
            return errorReply(QStringLiteral("LIMITE DO CARTAO INVALIDO (CPF %1)").arg(cpf));
        if (maximum > 0 && limit->cents() > maximum)
            return errorReply(QStringLiteral("LIMITE DO CARTAO MAIOR QUE O MAXIMO PERMITIDO (CPF %1)").arg(cpf));
        // A repeated CPF in the list is always refused. A repeated registration is refused only
        // outside loyalty and only when it is non-empty.
        if (seenCpf.contains(cpf) || (!loyalty && !reg.isEmpty() && seenReg.contains(reg)))
            return errorReply(QStringLiteral("CPF OU MATRICULA REPETIDO NA SOLICITACAO (CPF %1)").arg(cpf));
        seenCpf.insert(cpf);
        seenReg.insert(reg);

        QSqlQuery active(m_db);
        // A CPF that already holds a non-cancelled card of the same type at this institution gets
        // no second card.
        active.prepare(QStringLiteral("SELECT NUMER_CARTA FROM KV_CARTAO WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ? "
                                      "AND TIPO_CARTA = ? AND SITUA_CARTA <> '2'"));
        active.addBindValue(inst);
        active.addBindValue(cpf);
        active.addBindValue(cardType);
        if (!run(active))
            return errorReply(kServerError);
        if (active.next())
            return errorReply(QStringLiteral("CPF %1 JA POSSUI O CARTAO %2 NAO CANCELADO")
                                  .arg(cpf, active.value(0).toString()));
        QSqlQuery regOwner(m_db);
        regOwner.prepare(QStringLiteral("SELECT CPF_FUNCI FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ? AND MATRI_FUNCI = ?"));
        regOwner.addBindValue(inst);
        regOwner.addBindValue(reg);
        if (!run(regOwner))
            return errorReply(kServerError);
        // Outside loyalty, a non-empty registration already held by another CPF at this
        // institution is refused.
        if (!loyalty && !reg.isEmpty() && regOwner.next() && regOwner.value(0).toString() != cpf)
            return errorReply(QStringLiteral("MATRICULA %1 JA PERTENCE A OUTRO FUNCIONARIO").arg(reg));

        QSqlQuery emp(m_db);
        emp.prepare(QStringLiteral("SELECT 1 FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"));
        emp.addBindValue(inst);
        emp.addBindValue(cpf);
        if (!run(emp))
            return errorReply(kServerError);
        QSqlQuery put(m_db);
        if (emp.next()) {
            // An existing employee keeps the stored registration when the request's is empty, and
            // keeps the stored name. The dependant and default limit are overwritten.
            put.prepare(QStringLiteral("UPDATE KV_FUNCIONARIO SET MATRI_FUNCI = coalesce(nullif(?, ''), MATRI_FUNCI), "
                                       "DEPEN_FUNCI = ?, LIMIT_PADRA = ? WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"));
            put.addBindValue(reg);
            put.addBindValue(dependant);
            put.addBindValue(qint64(limit->cents()));
        } else {
            put.prepare(QStringLiteral("INSERT INTO KV_FUNCIONARIO (MATRI_FUNCI, DESCR_FUNCI, DEPEN_FUNCI, "
                                       "LIMIT_PADRA, SITUA_FUNCI, CNPJ_INSTI, CPF_FUNCI) VALUES (?, ?, ?, ?, '1', ?, ?)"));
            put.addBindValue(reg);
            put.addBindValue(name);
            put.addBindValue(dependant);
            put.addBindValue(qint64(limit->cents()));
        }
        put.addBindValue(inst);
        put.addBindValue(cpf);
        // next advances once per row, so cards within one request get consecutive numbers.
        const QString number = QString::number(next++).rightJustified(10, u'0');
        QSqlQuery card(m_db);
        card.prepare(QStringLiteral("INSERT INTO KV_CARTAO (NUMER_CARTA, CNPJ_INSTI, CPF_FUNCI, TIPO_CARTA, "
                                    "SITUA_CARTA, LIMIT_CARTA, ACUMU_CARTA, IMPRE_CARTA, EMISS_CARTA) "
                                    "VALUES (?, ?, ?, ?, '1', ?, 0, 1, ?)"));
        card.addBindValue(number);
        card.addBindValue(inst);
        card.addBindValue(cpf);
        card.addBindValue(cardType);
        card.addBindValue(qint64(limit->cents()));
        card.addBindValue(today);
        // The employee row and the card are written only after every check on this row has passed.
        // A failure in a later row still returns before commit.
        if (!run(put) || !run(card))
            return errorReply(kServerError);
        issued << number;
    }
    if (!tx.commit())
        return errorReply(kServerError);
    // The reply counts the issued cards and lists their numbers separated by spaces.
    return QStringLiteral("SUCESSO: %1 CARTAO(OES) INCLUIDO(S): %2").arg(issued.size()).arg(issued.join(u' '));
}

} // namespace zx::server
