/*
 * Runs one SQL text from a caller against the store through three entry points: a select, a single
 * insert or update, or a list of writes. Each call first passes the text through translateSql for
 * the store's dialect. It then checks the verb and the column rights, prepares the statement under
 * an SqlAuthorizer, binds the translator's values in order and executes. On PostgreSQL the
 * translator's recorded column uses are also checked by columnRefusal before preparing. query
 * streams a select into a size-capped record list of values in clear form; exec requires at least
 * one changed row; execTrans feeds each listed command to exec inside one WriteTransaction.
 */
#include "SqlService.h"

#include "ReplyText.h"
#include "SqlAuthorizer.h"
#include "SqlRights.h"
#include "SqlTranslator.h"
#include "SqliteRows.h"
#include "StatementLimit.h"
#include "StoreDialect.h"
#include "WriteTransaction.h"
#include "WriterLock.h"
#include "service/protocol/RecordList.h"

#include <QMutexLocker>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace zx::server {

namespace {

// PostgreSQL has no authorizer to ask: the columns the translator found in the
// statement are held to the same rights, with the same refusals.
QString columnRefusal(const SqlStatement &st, SqlService::Caller caller)
{
    // Both flags describe the statement as a whole. updatesEmployees is any written KV_FUNCIONARIO
    // column; readsInstitution is a read of its CNPJ_INSTI. They are only judged after every
    // single use has passed.
    bool updatesEmployees = false, readsInstitution = false;
    for (const auto &u : st.columnUses) {
        const bool employees = u.table.compare(QLatin1String("KV_FUNCIONARIO"), Qt::CaseInsensitive) == 0;
        // A read use is checked only against mayRead; continue keeps it out of the write checks
        // below.
        if (!u.written) {
            if (employees && u.column.compare(QLatin1String("CNPJ_INSTI"), Qt::CaseInsensitive) == 0)
                readsInstitution = true;
            if (!SqlRights::mayRead(u.table, u.column))
                return QStringLiteral("Leitura não permitida: %1.%2").arg(u.table, u.column);
            continue;
        }
        // The first refused use ends the scan. A refused read therefore wins over any write that
        // comes after it in columnUses.
        updatesEmployees = updatesEmployees || employees;
        if (!SqlRights::mayWrite(u.table, u.column))
            return QStringLiteral("Alteração não permitida: %1.%2").arg(u.table, u.column);
        // Columns marked staffOnly are writable only by Caller::Staff, even when mayWrite allows
        // them.
        if (SqlRights::staffOnly(u.table, u.column) && caller != SqlService::Caller::Staff)
            return QStringLiteral("Alteração de %1.%2 somente com credenciais da equipe da rede")
                .arg(u.table, u.column);
    }
    // Reached only when every use passed one by one. An empty string here means the statement may
    // run.
    return SqlAuthorizer::employeeUpdateRefusal(
        caller == SqlService::Caller::Staff, updatesEmployees, readsInstitution);
}

// Prepares under the column rights: SQLite names every column the statement touches.
bool prepare(const QSqlDatabase &db, QSqlQuery &q, const SqlStatement &st,
    SqlService::Caller caller, QString *error)
{
    // SQLite reports columns to the authorizer while compiling, so only PostgreSQL needs the check
    // of the translator's column list done before prepare.
    if (dialectOf(db) == StoreDialect::Postgres) {
        *error = columnRefusal(st, caller);
        if (!error->isEmpty())
            return false;
    }
    // The authorizer exists before q.prepare so it sees the compilation. When prepare fails, its
    // recorded refusal is reported in place of the driver's error text whenever it has one.
    SqlAuthorizer rights(db, caller == SqlService::Caller::Staff);
    if (!q.prepare(st.sql)) {
        *error = rights.refusal().isEmpty() ? q.lastError().text() : rights.refusal();
        return false;
    }
    // A statement that compiled can still be refused as a whole by the authorizer.
    if (const QString why = rights.statementRefusal(); !why.isEmpty()) {
        *error = why;
        return false;
    }
    // Binding is positional: index i matches the i-th "?" that render emitted, since render
    // appends binds in token order.
    for (qsizetype i = 0; i < st.binds.size(); ++i)
        q.bindValue(int(i), st.binds[i]);
    return true;
}

// A name an element of the record list can carry.
bool isElementName(const QString &name)
{
    // The first character must be a letter or "_", the rest letters, digits, "_", "-" or ".".
    // "VL_TOTAL" passes; "count(*)" fails on "(" and "2X" fails on its first character.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    return std::all_of(name.cbegin(), name.cend(),
        [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'; });
}

// The reply's column names: an expression the caller did not name gets the next free
// "Column<n>" (the names the network's own server gives them); a name the caller chose
// that an element cannot carry refuses the statement (empty list, `bad` set).
QStringList columnNames(const QSqlRecord &rec, const SqlStatement &st, QString *bad)
{
    // The translator's alias flags are used only when it counted exactly one entry per result
    // column. Otherwise no name is treated as caller-chosen, and every bad name is simply
    // renumbered.
    const bool followed = st.outputAliased.size() == rec.count();
    QStringList names;
    QSet<QString> taken;
    QList<int> unnamed;
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        names << name;
        // taken holds lower-cased names so a generated "Column<n>" never equals an existing name
        // in any case.
        if (isElementName(name))
            taken.insert(name.toLower());
        else if (followed && st.outputAliased[i]) {
            *bad = name;
            return {};
        } else
            unnamed << i;
    }
    // n only grows, so each generated name is new. Example: fields "column1", "count(*)", "sum(x)"
    // give taken = {column1}; the second field skips 1 and becomes Column2, the third Column3.
    int n = 1;
    for (int i : unnamed) {
        while (taken.contains(QStringLiteral("column%1").arg(n)))
            ++n;
        names[i] = QStringLiteral("Column%1").arg(n++);
    }
    return names;
}

// A query stopped by the statement limit reports the limit's fixed message instead of the driver's
// text.
QString failure(const QSqlError &e)
{
    return StatementLimit::isInterruption(e) ? StatementLimit::message() : e.text();
}

} // namespace

QString SqlService::query(const QString &sql, Caller caller)
{
    const SqlTranslation tr = translateSql(sql, dialectOf(m_db));
    if (!tr.ok())
        return errorReply(tr.error);
    const SqlStatement &st = *tr.statement;
    // Writes go through exec or execTrans; this path only reads.
    if (st.verb != SqlStatement::Verb::Select)
        return errorReply(QStringLiteral("Somente consultas (select) nesta operação"));
    QSqlQuery q(m_db);
    // Rows are read once, in order, so the query does not need to keep earlier rows for moving
    // back.
    q.setForwardOnly(true);
    QString err;
    // A refusal or error set by prepare takes precedence. Otherwise the query's own last error is
    // mapped through failure().
    if (!prepare(m_db, q, st, caller, &err) || !q.exec())
        return errorReply(err.isEmpty() ? failure(q.lastError()) : err);
    const QSqlRecord rec = q.record();
    QString bad;
    const QStringList names = columnNames(rec, st, &bad);
    // One caller-chosen alias that no element can carry refuses the whole reply, with no rows
    // sent.
    if (!bad.isEmpty())
        return errorReply(QStringLiteral("Nome de coluna inválido no retorno: \"%1\". Use um "
                                         "apelido só com letras, números e _")
                              .arg(bad));
    QList<std::optional<ColKind>> kinds;
    // The translator's kinds are used when they count the result columns exactly. Otherwise each
    // field name is looked up in the schema, and an unknown name yields no kind, which clearValue
    // turns into plain text.
    const bool followed = st.outputKinds.size() == rec.count();
    for (int i = 0; i < rec.count(); ++i)
        kinds << (followed ? st.outputKinds[i] : ServerSchema::kindOf(rec.fieldName(i)));
    // On SQLite the rows come straight from the statement.
    SqliteRows direct(q);
    // The same direct.ok() choice picks the row source here, the values below and the final error,
    // so all three read from one cursor.
    const auto next = [&] { return direct.ok() ? direct.next() : q.next(); };
    QList<QStringList> rows;
    qsizetype chars = 0;
    while (next()) {
        // The limits are tested only when a further row exists, before it is added. A result of
        // exactly kMaxRows rows, or one whose last row crosses kMaxReplyChars, is still returned.
        if (rows.size() >= kMaxRows || chars > kMaxReplyChars)
            return errorReply(QStringLiteral("Resultado grande demais: refine a consulta"));
        QStringList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            row << replyValue(clearValue(kinds[i], direct.ok() ? direct.value(i) : q.value(i)));
            // A size estimate per field: the value, the name twice and five more characters. Name
            // "VL" with value "10,00" adds 5 + 4 + 5 = 14.
            chars += row.last().size() + names[i].size() * 2 + 5;
        }
        rows.append(row);
    }
    // A false next() means either the end of the rows or a failure; only a valid error makes it a
    // failure.
    const QSqlError error = direct.ok() ? direct.lastError() : q.lastError();
    if (error.isValid())
        return errorReply(failure(error));
    return protocol::recordListText(names, rows);
}

bool SqlService::exec(const QString &sql, QString *error, Caller caller)
{
    // dummy lets every branch assign err even when the caller passed no error pointer.
    QString dummy;
    QString &err = error ? *error : dummy;
    const SqlTranslation tr = translateSql(sql, dialectOf(m_db));
    if (!tr.ok()) {
        err = tr.error;
        return false;
    }
    const SqlStatement &st = *tr.statement;
    if (st.verb == SqlStatement::Verb::Select) {
        err = QStringLiteral("Uma consulta não altera dados");
        return false;
    }
    // Some tables accept inserts only from staff, whatever their columns.
    if (st.verb == SqlStatement::Verb::Insert && SqlRights::staffOnlyInsert(st.insertTable)
        && caller != Caller::Staff) {
        err = QStringLiteral("Inclusão em %1 somente com credenciais da equipe da rede").arg(st.insertTable);
        return false;
    }
    // insertColumns is the explicit column list, or every schema column when the insert names
    // none. These checks run before the writer lock is taken, so a refused insert never waits for
    // it.
    for (const QString &c : st.insertColumns) {
        if (!SqlRights::mayWrite(st.insertTable, c)) {
            err = QStringLiteral("Inclusão não permitida em %1.%2").arg(st.insertTable, c);
            return false;
        }
        if (SqlRights::staffOnly(st.insertTable, c) && caller != Caller::Staff) {
            err = QStringLiteral("Inclusão em %1.%2 somente com credenciais da equipe da rede")
                      .arg(st.insertTable, c);
            return false;
        }
    }
    // One writer at a time on SQLite; PostgreSQL locks the rows it changes.
    std::optional<QMutexLocker<QRecursiveMutex>> turn;
    // The locker is engaged only on SQLite and lives until return, so it covers both prepare and
    // exec.
    if (dialectOf(m_db) == StoreDialect::Sqlite)
        turn.emplace(&writerLock());
    QSqlQuery q(m_db);
    if (!prepare(m_db, q, st, caller, &err))
        return false;
    if (!q.exec()) {
        err = failure(q.lastError());
        return false;
    }
    // A statement that matched no row counts as a failure, and inside execTrans it fails the whole
    // list. An unknown count (negative) fails too.
    if (q.numRowsAffected() <= 0) {
        err = QStringLiteral("Nenhum registro foi alterado");
        return false;
    }
    return true;
}

QString SqlService::execTrans(const QString &recordList, Caller caller)
{
    protocol::TblTemp rows;
    QString err;
    // Parses the record list into rows; a parse failure is reported with the parser's own message.
    if (!protocol::setTblTempXMLSt(recordList, rows, &err))
        return errorReply(QStringLiteral("Lista de comandos inválida: ") + err);
    if (rows.isEmpty())
        return errorReply(QStringLiteral("Nenhum comando foi enviado"));
    // Takes the write lock at once: a transaction that first reads and later
    // writes could otherwise fail when another connection writes in between.
    WriteTransaction tx(m_db);
    if (!tx.ok())
        return errorReply(failure(m_db.lastError()));
    // n is 1-based and names the failing command in the reply.
    int n = 0;
    for (const auto &row : rows) {
        ++n;
        // A row without a first field gives an empty text, which translateSql refuses as an empty
        // command.
        const QString sql = row.valores.value(0);
        // Each command gets exec's full checks under the caller's rights. Returning here skips
        // tx.commit(), so no command of the list is committed.
        if (!exec(sql, &err, caller))
            return errorReply(QStringLiteral("Comando %1: %2").arg(n).arg(err));
    }
    if (!tx.commit())
        return errorReply(QStringLiteral("A transação não foi concluída: nada foi alterado"));
    return QStringLiteral("SUCESSO");
}

} // namespace zx::server
