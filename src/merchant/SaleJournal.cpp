/*
 * Keeps the station's local sale journal in the DbfTable tables held by TDM. VENDA rows carry a
 * one-letter status (pending, authorized, refused, cancelled), and ULTSOLIC holds one in-flight
 * mark per station IP. Further tables cache employees and institutions, list known cards and hold
 * the company parameters. Every function opens its table through Aberta, which drops any leftover
 * edit and filter on entry and on exit, so no call depends on another's cursor. Reads that decide
 * about other stations' sales use Leitura::Relida to see their latest writes.
 */
#include "merchant/SaleJournal.h"

#include "common/core/TextHelpers.h"
#include "localstore/TDM.h"

#include <QDate>

namespace zx::diario {

namespace {

// VENDA field names shared by every function below.
const QString kSolic = QStringLiteral("SOLIC_VEND");
const QString kSitua = QStringLiteral("SITUA_VEND");
const QString kCarta = QStringLiteral("CARTA_VEND");
const QString kData = QStringLiteral("DATA_VENDA");
const QString kValor = QStringLiteral("VALOR_VEND");
const QString kAutor = QStringLiteral("AUTOR_VEND");

QString campo(const protocol::TRegist &r, const char *nome)
{
    return protocol::vlrRegByName(r, QLatin1String(nome));
}

// The table as it is on disk now, for one operation. It stays open for the next one
// (openFresh reads it again only when another program changed it); the operation's
// edit and filter end with it.
// Relida reads the whole file again even when nothing seems changed: what decides
// about another station's sale (its mark, the pending rows of the check) must not
// miss a change made within the file system's time-stamp resolution.
enum class Leitura { SeMudou, Relida };
// Check ok before touching t. Relida refreshes an already open table and otherwise opens it fresh.
// Because the destructor cancels an edit or insert that was not posted, any early return after
// edit() or append() discards the change.
struct Aberta {
    DbfTable &t;
    bool ok;
    explicit Aberta(DbfTable &tabela, Leitura l = Leitura::SeMudou) : t(tabela)
    {
        t.cancel();
        t.clearFilter();
        ok = (l == Leitura::Relida && t.isOpen()) ? t.refresh() : t.openFresh();
    }
    ~Aberta()
    {
        if (t.state() == DbfTable::State::Edit || t.state() == DbfTable::State::Insert)
            t.cancel();
        t.clearFilter();
    }
};

// A table opened with a filter on one field, on its first row.
struct Filtrada : Aberta {
    // The filter is set only when the open succeeded. vazia is true both when it failed and when
    // no row matches.
    Filtrada(DbfTable &tabela, const QString &campo, const QString &valor, Leitura l = Leitura::SeMudou)
        : Aberta(tabela, l)
    {
        if (ok) {
            t.setFilter(campo, valor);
            t.first();
        }
    }
    bool vazia() const { return !ok || t.eof(); }
};

// Stores the table's last error when asked and returns false, so callers can write "return
// falha(...)". gravaPendente uses it with the comma operator to return 0.
bool falha(QString *erro, const DbfTable &t)
{
    if (erro)
        *erro = t.lastError();
    return false;
}

// The opened VENDA on the first row of an authorization: one look over the rows, with
// no filter worked out and then cleared again.
bool naAutorizacao(Aberta &a, const QString &autorizacao)
{
    return a.ok && a.t.locate(kAutor, autorizacao);
}

// The opened VENDA on the row numbered `solicitacao`.
bool naVenda(Aberta &a, qint64 solicitacao, QString *erro)
{
    if (!a.ok)
        return falha(erro, a.t);
    // locateLast picks the last row carrying that request number.
    if (a.t.locateLast(kSolic, QString::number(solicitacao)))
        return true;
    if (erro)
        *erro = QStringLiteral("Venda %1 não encontrada").arg(solicitacao);
    return false;
}

TParamVend linha(const DbfTable &t)
{
    return {t.asString(kAutor), t.asString(kCarta), t.asString(kData), t.asString(kValor),
            t.asString(kSitua)};
}

// A trimmed "dd/MM/yyyy" text naming a real date is returned as it is, and the size check comes
// first so the digit reads stay in range. Other text is parsed with the same format and rewritten,
// or returned trimmed when it is not a date: "31/02/2024" comes back unchanged.
QString dataDe(const QString &texto)
{
    // Already as it is kept (the server's replies are): no parse by format needed.
    const QString t = texto.trimmed();
    const auto numero = [&t](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    if (t.size() == 10 && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/')
        && QDate(numero(6, 4), numero(3, 2), numero(0, 2)).isValid())
        return t;
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto.trimmed();
}

} // namespace

// The row starts pending, with the due date equal to the sale date until a reply overwrites it,
// and the sale type in FUNCI_VEND. The number returned is read from the posted row; 0 means
// failure.
qint64 gravaPendente(TDM &dm, const NovaVenda &v, QString *erro)
{
    Aberta a(dm.CDSVenda);
    DbfTable &t = a.t;
    if (!a.ok)
        return falha(erro, t), 0;
    if (!t.append())
        return falha(erro, t), 0;
    t.setAsString(kSitua, letra(Situacao::Pendente));
    t.setAsString(kCarta, v.cartao);
    t.setAsString(kData, v.data);
    t.setAsString(QStringLiteral("VENCI_VEND"), v.data);
    t.setAsString(QStringLiteral("HORA_VENDA"), v.hora);
    t.setAsString(kValor, v.valor);
    t.setAsInteger(QStringLiteral("PARCE_VEND"), v.parcelas);
    t.setAsString(QStringLiteral("FUNCI_VEND"), v.tipo);
    if (!t.post())
        return falha(erro, t), 0;
    return t.asInteger(kSolic);
}

// The table holds one row per station, keyed by NUMER_IP: an existing row is edited, otherwise one
// is appended.
static bool gravaMarca(TDM &dm, const QString &cartao, const QString &data, const QString &valor)
{
    Aberta a(dm.CDSUltSolic);
    DbfTable &t = a.t;
    if (!a.ok)
        return false;
    if (t.locate(QStringLiteral("NUMER_IP"), dm.ipLocal())) {
        if (!t.edit())
            return false;
    } else {
        if (!t.append())
            return false;
        t.setAsString(QStringLiteral("NUMER_IP"), dm.ipLocal());
    }
    t.setAsString(QStringLiteral("CARTAO"), cartao);
    t.setAsString(QStringLiteral("DATA"), data);
    t.setAsString(QStringLiteral("VALOR"), valor);
    return t.post();
}

bool marcaEmVoo(TDM &dm, const QString &cartao, const QString &data, const QString &valor)
{
    return gravaMarca(dm, cartao, data, valor);
}

// Clearing writes empty values rather than deleting the row, so the station's row is reused on the
// next sale.
bool limpaMarca(TDM &dm) { return gravaMarca(dm, {}, {}, {}); }

// Trimmed sale values are compared with the marks as stored, so a mark written with padding would
// not match.
bool emVoo(TDM &dm, const TParamVend &venda)
{
    Aberta a(dm.CDSUltSolic, Leitura::Relida);
    if (!a.ok)
        return false;
    DbfTable &t = a.t;
    for (t.first(); !t.eof(); t.next()) {
        // This station sends nothing while it checks: a mark of its own was left by a
        // run that ended during a request, and that sale is exactly what to reverse.
        if (t.asString(QStringLiteral("NUMER_IP")) == dm.ipLocal())
            continue;
        if (t.asString(QStringLiteral("CARTAO")) == venda.cartao.trimmed()
            && t.asString(QStringLiteral("DATA")) == venda.data.trimmed()
            && t.asString(QStringLiteral("VALOR")) == venda.valor.trimmed())
            return true;
    }
    return false;
}

// Gives "card|date|value" for this station's mark, or an empty string when the station has no row.
QString marcaDaEstacao(TDM &dm)
{
    Aberta a(dm.CDSUltSolic);
    if (!a.ok || !a.t.locate(QStringLiteral("NUMER_IP"), dm.ipLocal()))
        return {};
    return a.t.asString(QStringLiteral("CARTAO")) + QLatin1Char('|') + a.t.asString(QStringLiteral("DATA"))
           + QLatin1Char('|') + a.t.asString(QStringLiteral("VALOR"));
}

QString letra(Situacao s)
{
    // The enumerator's numeric value is used as the status character.
    return QString(QChar(char16_t(s)));
}

bool esta(const TParamVend &venda, Situacao s)
{
    return venda.situacao.trimmed() == letra(s);
}

bool situacao(TDM &dm, qint64 solicitacao, Situacao s, QString *erro)
{
    Aberta a(dm.CDSVenda);
    DbfTable &t = a.t;
    if (!naVenda(a, solicitacao, erro))
        return false;
    const QString nova = letra(s);
    // A row already in the wanted status is not written again.
    if (t.asString(kSitua) == nova)
        return true;
    if (!t.edit())
        return falha(erro, t);
    t.setAsString(kSitua, nova);
    return t.post() || falha(erro, t);
}

std::optional<TParamVend> venda(TDM &dm, qint64 solicitacao)
{
    Aberta a(dm.CDSVenda);
    if (!a.ok || !a.t.locateLast(kSolic, QString::number(solicitacao)))
        return std::nullopt;
    return linha(a.t);
}

// Three separately scoped opens: the sale row is posted and released before the employee and
// institution caches are touched. A failure on the sale row returns before either cache changes.
bool gravaRetornoVenda(TDM &dm, qint64 solicitacao, const protocol::TRegist &r, QString *erro)
{
    {
        Aberta a(dm.CDSVenda);
        DbfTable &t = a.t;
        if (!naVenda(a, solicitacao, erro))
            return false;
        if (!t.edit())
            return falha(erro, t);
        t.setAsString(QStringLiteral("FUNCI_VEND"), campo(r, "FUNCI_VENDA"));
        t.setAsString(kSitua, campo(r, "SITUA_VENDA"));
        t.setAsString(QStringLiteral("COMD5_VEND"), campo(r, "COMD5_SALDO"));
        // An authorization number already stored is kept.
        if (t.asString(kAutor).trimmed().isEmpty())
            t.setAsString(kAutor, campo(r, "AUTOR_VENDA"));
        t.setAsString(kData, dataDe(campo(r, "DATA_VENDA")));
        t.setAsString(QStringLiteral("VENCI_VEND"), dataDe(campo(r, "VENCI_VENDA")));
        t.setAsString(QStringLiteral("HORA_VENDA"), campo(r, "HORA_VENDA"));
        t.setAsString(QStringLiteral("MATRI_VEND"), campo(r, "MATRI_FUNCI"));
        t.setAsString(QStringLiteral("CNPJ_INSTI"), campo(r, "CNPJ_INSTI"));
        // The reply's installment count is used only when the row holds less than one.
        if (t.asInteger(QStringLiteral("PARCE_VEND")) < 1)
            t.setAsString(QStringLiteral("PARCE_VEND"), campo(r, "PARCE_VENDA").trimmed());
        if (!t.post())
            return falha(erro, t);
    }
    // The cached rows say whether anything changed; most replies repeat what is kept.
    const QString cnpj = campo(r, "CNPJ_INSTI");
    const QString matricula = campo(r, "MATRI_FUNCI");
    {
        Aberta a(dm.CDSFunci);
        DbfTable &t = a.t;
        if (!a.ok)
            return falha(erro, t);
        const QString nome = campo(r, "DESCR_FUNCI");
        const QString dep = campo(r, "DEPEN_FUNCI");
        // The cache lookup spares a write when the trimmed name and dependent already match. When
        // they differ the row is located and edited; a pair not yet cached is appended.
        const std::optional<QStringList> guardado = dm.funcionarios.find(t, {cnpj, matricula});
        if (guardado) {
            if (guardado->at(0) != nome.trimmed() || guardado->at(1) != dep.trimmed()) {
                if (!t.locate({QStringLiteral("CNPJ_INSTI"), QStringLiteral("MATRI_FUNC")}, {cnpj, matricula})
                    || !t.edit())
                    return falha(erro, t);
                t.setAsString(QStringLiteral("DESCR_FUNC"), nome);
                t.setAsString(QStringLiteral("DEPEN_FUNC"), dep);
                if (!t.post())
                    return falha(erro, t);
            }
        } else {
            if (!t.append())
                return falha(erro, t);
            t.setAsString(QStringLiteral("MATRI_FUNC"), matricula);
            t.setAsString(QStringLiteral("CNPJ_INSTI"), cnpj);
            t.setAsString(QStringLiteral("DESCR_FUNC"), nome);
            t.setAsString(QStringLiteral("DEPEN_FUNC"), dep);
            if (!t.post())
                return falha(erro, t);
        }
    }
    {
        Aberta a(dm.CDSInsti);
        DbfTable &t = a.t;
        if (!a.ok)
            return falha(erro, t);
        const QString nome = campo(r, "DESCR_INSTI");
        // Same rule as the employee cache, keyed by the institution's CNPJ alone.
        const std::optional<QStringList> guardado = dm.instituicoes.find(t, {cnpj});
        if (guardado) {
            if (guardado->at(0) != nome.trimmed()) {
                if (!t.locate(QStringLiteral("CNPJ_INSTI"), cnpj) || !t.edit())
                    return falha(erro, t);
                t.setAsString(QStringLiteral("DESCR_INST"), nome);
                if (!t.post())
                    return falha(erro, t);
            }
        } else {
            if (!t.append())
                return falha(erro, t);
            t.setAsString(QStringLiteral("CNPJ_INSTI"), cnpj);
            t.setAsString(QStringLiteral("DESCR_INST"), nome);
            if (!t.post())
                return falha(erro, t);
        }
    }
    return true;
}

// Returns the cached (name, dependent) pair, or nothing when the table will not open or the pair
// is unknown.
std::optional<std::pair<QString, QString>> funcionario(TDM &dm, const QString &cnpjInsti,
                                                       const QString &matricula)
{
    Aberta a(dm.CDSFunci);
    if (!a.ok)
        return std::nullopt;
    const std::optional<QStringList> f = dm.funcionarios.find(a.t, {cnpjInsti, matricula});
    if (!f)
        return std::nullopt;
    return std::make_pair(f->at(0), f->at(1));
}

bool cartaoConhecido(TDM &dm, const QString &cartao)
{
    // Only the digits are compared, and no digits means unknown.
    const QString d = funcao::SoNumero(cartao);
    Aberta a(dm.CDSCartaoOK);
    return a.ok && !d.isEmpty() && a.t.locate(QStringLiteral("NUM_CART"), d);
}

bool adicionaCartaoConhecido(TDM &dm, const QString &cartao)
{
    const QString d = funcao::SoNumero(cartao);
    if (d.isEmpty())
        return false;
    Aberta a(dm.CDSCartaoOK);
    if (!a.ok)
        return false;
    // A card already listed counts as success without a second row.
    if (a.t.locate(QStringLiteral("NUM_CART"), d))
        return true;
    if (!a.t.append())
        return false;
    a.t.setAsString(QStringLiteral("NUM_CART"), d);
    return a.t.post();
}

QList<VendaPendente> pendentes(TDM &dm, bool *ok)
{
    QList<VendaPendente> out;
    // Reread so another station's new pending rows are seen. ok tells an empty list apart from a
    // table that would not open.
    Filtrada a(dm.CDSVenda, kSitua, letra(Situacao::Pendente), Leitura::Relida);
    if (ok)
        *ok = a.ok;
    if (!a.ok)
        return out;
    for (DbfTable &t = a.t; !t.eof(); t.next())
        out.append({t.asInteger(kSolic), linha(t)});
    return out;
}

// Walks every authorized row and keeps the last one in table order; the result is empty when there
// is none.
QString ultimaAutorizada(TDM &dm)
{
    QString numero;
    Filtrada a(dm.CDSVenda, kSitua, letra(Situacao::Autorizada));
    if (!a.ok)
        return numero;
    for (DbfTable &t = a.t; !t.eof(); t.next())
        numero = t.asString(kAutor).trimmed();
    return numero;
}

// Only the first pending row in table order is checked.
bool primeiraPendenteComCartao(TDM &dm)
{
    const QList<VendaPendente> p = pendentes(dm);
    return !p.isEmpty() && !p.first().venda.cartao.trimmed().isEmpty();
}

// All four fields, status included, must match exactly as given. No match returns false with achou
// false and no error text, unlike a write failure, where achou is true.
bool marcaCancelada(TDM &dm, const TParamVend &v, bool *achou, QString *erro)
{
    if (achou)
        *achou = false;
    Aberta a(dm.CDSVenda, Leitura::Relida);
    DbfTable &t = a.t;
    if (!a.ok)
        return falha(erro, t);
    if (!t.locate({kCarta, kData, kValor, kSitua}, {v.cartao, v.data, v.valor, v.situacao}))
        return false;
    if (achou)
        *achou = true;
    if (!t.edit())
        return falha(erro, t);
    t.setAsString(kSitua, letra(Situacao::Cancelada));
    return t.post() || falha(erro, t);
}

// Cards are compared by digits only, dates after dataDe and values trimmed, so padding differences
// still match.
bool temAutorizadaIgual(TDM &dm, const TParamVend &v)
{
    const QString cartao = funcao::SoNumero(v.cartao);
    if (cartao.isEmpty())
        return false;
    Aberta a(dm.CDSVenda, Leitura::Relida);
    if (!a.ok)
        return false;
    DbfTable &t = a.t;
    for (t.first(); !t.eof(); t.next())
        if (t.asString(kSitua) == letra(Situacao::Autorizada) && funcao::SoNumero(t.asString(kCarta)) == cartao
            && dataDe(t.asString(kData)) == dataDe(v.data) && t.asString(kValor).trimmed() == v.valor.trimmed())
            return true;
    return false;
}

std::optional<TParamVend> porAutorizacao(TDM &dm, const QString &autorizacao)
{
    Aberta a(dm.CDSVenda);
    if (!naAutorizacao(a, autorizacao))
        return std::nullopt;
    return linha(a.t);
}

std::optional<ReceiptSale> vendaParaRecibo(TDM &dm, const QString &autorizacao)
{
    ReceiptSale s;
    QString cnpj, matricula;
    {
        Aberta a(dm.CDSVenda);
        if (!naAutorizacao(a, autorizacao))
            return std::nullopt;
        DbfTable &t = a.t;
        // Confirm locally what the server said: a positive number is an authorization.
        if (t.asString(kSitua) != letra(Situacao::Autorizada) && funcao::RemZerEsq(funcao::SoNumero(autorizacao)) != QString()
            && t.edit()) {
            t.setAsString(kSitua, letra(Situacao::Autorizada));
            t.post();
        }
        s.autorizacao = autorizacao;
        s.vencimento = t.asString(QStringLiteral("VENCI_VEND"));
        s.hora = t.asString(QStringLiteral("HORA_VENDA"));
        s.cartao = t.asString(kCarta);
        s.valor = t.asString(kValor);
        s.parcelas = t.asString(QStringLiteral("PARCE_VEND"));
        cnpj = t.asString(QStringLiteral("CNPJ_INSTI"));
        matricula = t.asString(QStringLiteral("MATRI_VEND"));
    }
    // An employee or institution missing from the caches, or a company row that is not found,
    // leaves those receipt fields at their defaults.
    if (const auto f = funcionario(dm, cnpj, matricula)) {
        s.funcionario = f->first;
        s.dependente = f->second;
    }
    {
        Aberta a(dm.CDSInsti);
        if (a.ok)
            if (const auto i = dm.instituicoes.find(a.t, {cnpj}))
                s.instituicao = i->at(0);
    }
    {
        Aberta a(dm.CDSParamet);
        if (a.ok)
            if (const auto e = dm.empresa.find(a.t)) {
                s.razaoSocial = e->at(0);
                s.fantasia = e->at(1);
            }
    }
    return s;
}

} // namespace zx::diario
