/*
 * Turns one caller SQL statement into a statement for SQLite or PostgreSQL plus its bound values.
 * tokenize splits the text, refusing comments, a second statement, unbalanced parentheses and
 * characters outside a small set. Translator::run checks the verb, words, tables and functions
 * against the schema, then rewrites literals compared or assigned to known columns into bound
 * values in stored form. It also expands "*" to readable columns, records output kinds, aliases
 * and column uses for the rights checks, and on PostgreSQL rewrites dialect differences. render
 * rebuilds the text with "?" placeholders in bind order; storedValue and clearValue convert
 * between caller text and stored form.
 */
#include "SqlTranslator.h"

#include "SecretHash.h"
#include "SqlRights.h"
#include "common/core/Money.h"
#include "service/protocol/Packing.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace zx::server {

namespace {

// One lexed token plus the rewrite marks later steps attach to it; render reads the marks instead
// of changing the token's text.
struct Tok {
    enum Type { Ident, Number, String, Marker, Punct };
    Type type = Punct;
    QString text; // Ident, Number, Punct: as written; String: unescaped content; Marker: value
    // Set by bindForColumn. A bound token renders as "?" and its bind is appended to the
    // statement's binds.
    bool bound = false;
    QVariant bind;
    bool castStart = false; // colref compared numerically: "CAST(" before this token
    bool castEnd = false; // ... " AS INTEGER)" after this one
    QString replacement; // rendered instead of the text (an expanded "*")
    QString suffix; // rendered after the token (PostgreSQL: output names, null order)
    bool dropped = false; // not rendered (the rest of an expanded "X.*")
    // "(" carries the depth before it opens and ")" the depth after it closes, so a matching pair
    // share one depth and the tokens between them are one deeper.
    int depth = 0; // parenthesis depth

    QString lower() const { return text.toLower(); }
    // Matches identifiers only, ignoring case, so a quoted string with the same letters never
    // counts as the word.
    bool is(const char *word) const
    {
        return type == Ident && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(const char *p) const { return type == Punct && text == QLatin1String(p); }
    // The literal slots that can be turned into binds or compared by number.
    bool isValue() const { return type == Marker || type == String || type == Number; }
};

// Identifiers in this set are never taken as table names, aliases, column references or function
// calls.
const QSet<QString> &keywords()
{
    static const QSet<QString> k = { "select", "from", "where", "join", "left", "right", "inner",
        "outer", "cross", "on", "and", "or", "not", "group", "order", "by", "having", "limit",
        "offset", "as", "set", "values", "into", "union", "all", "distinct", "is", "null", "like",
        "in", "between", "exists", "case", "when", "then", "else", "end", "asc", "desc", "using",
        "natural", "update", "insert", "glob", "escape", "collate", "except", "intersect",
        "default", "full" };
    return k;
}

// Any identifier token equal to one of these refuses the statement, wherever it appears. Text
// inside quotes is a String token and is not checked.
const QSet<QString> &forbiddenWords()
{
    static const QSet<QString> k
        = { "attach", "detach", "pragma", "drop", "delete", "create", "alter", "vacuum", "reindex",
              "analyze", "savepoint", "release", "rollback", "commit", "begin", "transaction",
              "with", "returning", "indexed", "temp", "temporary", "trigger", "view" };
    return k;
}

// Every non-keyword identifier followed by "(" must be one of these, except the table name of
// "insert into T (".
const QSet<QString> &allowedFunctions()
{
    static const QSet<QString> k = { "count", "sum", "min", "max", "avg", "total", "coalesce",
        "ifnull", "nullif", "upper", "lower", "trim", "ltrim", "rtrim", "substr", "substring",
        "length", "abs", "round", "cast", "instr", "replace", "date", "strftime", "iif" };
    return k;
}

bool isKeyword(const Tok &t)
{
    return t.type == Tok::Ident && keywords().contains(t.lower());
}

struct Lexed {
    QList<Tok> toks;
    QString error;
};

// Whitespace separates tokens and is otherwise dropped.
Lexed tokenize(const QString &s)
{
    Lexed out;
    // On failure the tokens are cleared, so the caller sees only the error.
    auto fail = [&](const QString &e) {
        out.error = e;
        out.toks.clear();
        return out;
    };
    int depth = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // After ";" only whitespace may follow. A trailing ";" is accepted and never becomes a token.
    bool ended = false; // a ";" was read
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (ended)
            return fail(QStringLiteral("Apenas um comando SQL por chamada"));
        Tok t;
        t.depth = depth;
        // The marker's value is everything up to the next "]", taken verbatim, so a value cannot
        // itself contain "]".
        if (s.mid(i, 7).compare(QLatin1String("ENCRIP["), Qt::CaseInsensitive) == 0) {
            const qsizetype close = s.indexOf(u']', i + 7);
            if (close < 0)
                return fail(QStringLiteral("Marcador ENCRIP sem fechamento"));
            t.type = Tok::Marker;
            t.text = s.mid(i + 7, close - i - 7);
            i = close + 1;
        } else if ((c.isLetter() && c.unicode() < 128) || c == u'_') {
            qsizetype j = i + 1;
            while (j < n
                && ((s.at(j).isLetterOrNumber() && s.at(j).unicode() < 128) || s.at(j) == u'_'))
                ++j;
            t.type = Tok::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isDigit() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < n && s.at(j).isDigit() && s.at(j).unicode() < 128)
                ++j;
            // A fraction needs a digit after the dot: "12.5" is one number, while "1." gives the
            // number "1" and a "." token.
            if (j < n && s.at(j) == u'.' && j + 1 < n && s.at(j + 1).isDigit()) {
                ++j;
                while (j < n && s.at(j).isDigit() && s.at(j).unicode() < 128)
                    ++j;
            }
            // A number running straight into a letter, such as "12abc", is refused rather than
            // split.
            if (j < n && (s.at(j).isLetter() || s.at(j) == u'_'))
                return fail(QStringLiteral("Número mal formado no SQL"));
            t.type = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'\'') {
            QString v;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s.at(j) == u'\'') {
                    if (j + 1 < n && s.at(j + 1) == u'\'') {
                        v += u'\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                v += s.at(j++);
            }
            if (!closed)
                return fail(QStringLiteral("Texto entre aspas sem fechamento"));
            t.type = Tok::String;
            t.text = v;
            i = j;
        } else {
            // Two-character operators are tried first so "<=" is not read as "<" and "=".
            static const char *const two[] = { "<>", "<=", ">=", "!=", "==", "||" };
            t.type = Tok::Punct;
            const QString pair = s.mid(i, 2);
            if (pair == QLatin1String("--") || pair == QLatin1String("/*"))
                return fail(QStringLiteral("Comentários não são aceitos no SQL"));
            bool matched = false;
            for (const char *p : two)
                if (pair == QLatin1String(p)) {
                    t.text = pair;
                    i += 2;
                    matched = true;
                    break;
                }
            if (!matched) {
                if (!QStringLiteral("(),.=<>+-*/%;").contains(c))
                    return fail(QStringLiteral("Caractere não permitido no SQL: %1").arg(c));
                t.text = c;
                ++i;
            }
            // The ";" is only recorded through ended and never appended as a token.
            if (t.text == QLatin1String(";")) {
                ended = true;
                continue;
            }
            if (t.text == QLatin1String("("))
                ++depth;
            else if (t.text == QLatin1String(")")) {
                // A ")" without its "(" fails at once; any "(" left open fails after the loop.
                if (--depth < 0)
                    return fail(QStringLiteral("Parênteses desbalanceados no SQL"));
                t.depth = depth;
            }
        }
        out.toks.append(t);
    }
    if (depth != 0)
        return fail(QStringLiteral("Parênteses desbalanceados no SQL"));
    return out;
}

// "dd/mm/yyyy" or "yyyy-mm-dd" (a time after it is ignored) -> QDate.
QDate parseDateText(const QString &v)
{
    // The whole trimmed text must match one form. A day or month out of range gives an invalid
    // QDate, which callers test with isValid.
    static const QRegularExpression br(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString t = v.trimmed();
    if (auto m = br.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

// Turns a SQL number into cents: "12.5" gives 1250, "3" gives 300, and "1.234" gives no value. The
// cap on the whole part keeps w * 100 inside qint64.
std::optional<qint64> centsOfSqlNumber(const QString &num)
{
    const qsizetype dot = num.indexOf(u'.');
    const QString whole = dot < 0 ? num : num.left(dot);
    QString frac = dot < 0 ? QString() : num.mid(dot + 1);
    if (frac.size() > 2)
        return std::nullopt; // a fraction of a cent is no amount the stations write
    frac = frac.leftJustified(2, u'0');
    bool ok1 = false, ok2 = false;
    const qint64 w = whole.toLongLong(&ok1);
    const qint64 f = frac.toLongLong(&ok2);
    if (!ok1 || !ok2 || w > 90000000000000000LL)
        return std::nullopt;
    return w * 100 + f;
}

// One instance per statement. run's steps fill and read these members in a fixed order.
class Translator {
public:
    Translator(QList<Tok> toks, StoreDialect dialect)
        : t(std::move(toks))
        , pg(dialect == StoreDialect::Postgres)
    {
    }

    SqlTranslation run();

private:
    QList<Tok> t;
    bool pg = false;
    SqlStatement st;
    // Filled on PostgreSQL by readOutputKinds and read by orderNullsAsSqlite to quote the same
    // aliases in ORDER BY.
    QHash<QString, QString> outputAliases; // lower -> as written
    // Every table reference at any depth, under its name and its alias. It resolves qualifiers,
    // "X.*" and unqualified column uses.
    QHash<QString, const TableDef *> aliases; // alias or table name (lower) -> table
    // Only depth-0 references are kept here; a bare "*" expands to exactly these tables, in FROM
    // order.
    QList<const TableDef *> topTables; // tables of the outer FROM, in order
    QStringList topNames; // beside topTables: the alias (or the name) each is known by
    QString error;

    bool fail(const QString &e)
    {
        error = e;
        return false;
    }
    // Bounds test that also accepts negative indexes, so callers can probe i - 1 or i - 2 freely.
    bool at(qsizetype i) const { return i >= 0 && i < t.size(); }

    bool checkWords();
    bool readTables();
    bool readTableRef(qsizetype &j, bool allowList);
    void stripUpdateAlias();
    bool checkFunctions();
    void attribute();
    void attributeInsert();
    // Column name token index of a column reference ending at i (name) or starting at i.
    qsizetype colrefEndingAt(qsizetype i, qsizetype *start) const;
    qsizetype colrefStartingAt(qsizetype i, qsizetype *start) const;
    bool bindForColumn(Tok &v, const QString &column);
    void convert(qsizetype slot, qsizetype nameIdx, qsizetype colStart, bool assignment);
    bool inSetClause(qsizetype i) const;
    void readOutputKinds();
    void readColumnUses();
    void postgresDialect();
    void orderNullsAsSqlite();
    QString render();
};

bool Translator::checkWords()
{
    if (t.isEmpty())
        return fail(QStringLiteral("Comando SQL vazio"));
    // The verb must be the first token; a statement that opens with "(" is refused.
    const QString verb = t.first().lower();
    if (t.first().type != Tok::Ident
        || (verb != u"select" && verb != u"insert" && verb != u"update"))
        return fail(QStringLiteral("Somente select, insert e update são aceitos"));
    st.verb = verb == u"select" ? SqlStatement::Verb::Select
        : verb == u"insert"     ? SqlStatement::Verb::Insert
                                : SqlStatement::Verb::Update;
    for (const auto &k : t) {
        if (k.type == Tok::Ident && forbiddenWords().contains(k.lower()))
            return fail(QStringLiteral("Palavra não permitida no SQL: %1").arg(k.text));
        // Refuses any identifier with this prefix, whether it is used as a table, a column or an
        // alias.
        if (k.type == Tok::Ident && k.lower().startsWith(QLatin1String("sqlite_")))
            return fail(QStringLiteral("Tabela não permitida: %1").arg(k.text));
    }
    return true;
}

// Reads one table reference (or a comma list when allowList) starting at j, and leaves j just past
// it.
bool Translator::readTableRef(qsizetype &j, bool allowList)
{
    for (;;) {
        if (!at(j))
            return fail(QStringLiteral("Tabela esperada no SQL"));
        // readTables scans every token, so the FROM inside the derived table is registered when
        // the scan reaches it.
        if (t[j].isPunct("(")) {
            // A derived table: its own FROM is read by the outer scan. Skip to its end.
            const int d = t[j].depth;
            ++j;
            while (at(j) && !(t[j].isPunct(")") && t[j].depth == d))
                ++j;
            ++j;
        } else {
            if (t[j].type != Tok::Ident || isKeyword(t[j]))
                return fail(QStringLiteral("Tabela esperada no SQL"));
            // A qualified name such as "schema.table" is refused as a whole.
            if (at(j + 1) && t[j + 1].isPunct("."))
                return fail(QStringLiteral("Tabela não permitida: %1")
                                .arg(t[j].text + u'.' + t.value(j + 2).text));
            const TableDef *def = ServerSchema::table(t[j].text);
            if (!def)
                return fail(QStringLiteral("Tabela não permitida: %1").arg(t[j].text));
            aliases.insert(t[j].lower(), def);
            // Only depth-0 tables take part in "*" expansion.
            const bool top = t[j].depth == 0;
            if (top) {
                topTables.append(def);
                topNames.append(t[j].text);
            }
            ++j;
            if (at(j) && t[j].is("as"))
                ++j;
            // The alias is the next non-keyword identifier, with or without AS. "FROM T a, U b
            // WHERE" registers t, a, u and b and stops at WHERE.
            if (at(j) && t[j].type == Tok::Ident && !isKeyword(t[j])) {
                aliases.insert(t[j].lower(), def);
                if (top)
                    topNames.last() = t[j].text;
                ++j;
            }
            // the insert's column list belongs to the statement, not to the reference
        }
        if (allowList && at(j) && t[j].isPunct(",")) {
            ++j;
            continue;
        }
        return true;
    }
}

// Every FROM, JOIN and INTO in the token list is read, so tables of sub-selects also enter
// aliases.
bool Translator::readTables()
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Tok &k = t[i];
        if (k.type != Tok::Ident)
            continue;
        qsizetype j = i + 1;
        if (k.is("from")) {
            if (!readTableRef(j, true))
                return false;
        } else if (k.is("join") || k.is("into") || (i == 0 && k.is("update"))) {
            if (!readTableRef(j, false))
                return false;
        }
    }
    // A select with no table, such as "select 1", is allowed; a write must name one.
    if (aliases.isEmpty() && st.verb != SqlStatement::Verb::Select)
        return fail(QStringLiteral("Tabela esperada no SQL"));
    return true;
}

// Removes an update's table alias and depth-0 qualifiers that use the table or alias. "UPDATE T a
// SET a.X = 1" becomes "UPDATE T SET X = 1", so later steps see plain column names.
void Translator::stripUpdateAlias()
{
    if (st.verb != SqlStatement::Verb::Update || t.size() < 3)
        return;
    QSet<QString> names { t[1].lower() };
    if (t[2].type == Tok::Ident && !t[2].is("set")) {
        if (t[2].is("as") && at(3)) {
            names.insert(t[3].lower());
            t.remove(2, 2);
        } else {
            names.insert(t[2].lower());
            t.remove(2);
        }
    }
    for (qsizetype i = 0; i + 2 < t.size(); ++i) {
        if (t[i].type == Tok::Ident && t[i].depth == 0 && names.contains(t[i].lower())
            && t[i + 1].isPunct(".") && t[i + 2].type == Tok::Ident && i > 1) {
            t.remove(i, 2);
        }
    }
}

bool Translator::checkFunctions()
{
    // An identifier followed by "(" that is not a keyword is a function call and must be on the
    // allowed list.
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i].type != Tok::Ident || !t[i + 1].isPunct("(") || isKeyword(t[i]))
            continue;
        if (at(i - 1) && t[i - 1].is("into"))
            continue; // insert into T (columns)
        if (!allowedFunctions().contains(t[i].lower()))
            return fail(QStringLiteral("Função não permitida no SQL: %1").arg(t[i].text));
    }
    return true;
}

// Returns i when it is a column name, with start set to its qualifier when the form is "Q.C". It
// returns -1 for a keyword or a non-identifier.
qsizetype Translator::colrefEndingAt(qsizetype i, qsizetype *start) const
{
    if (!at(i) || t[i].type != Tok::Ident || isKeyword(t[i]))
        return -1;
    *start = i;
    if (at(i - 2) && t[i - 1].isPunct(".") && t[i - 2].type == Tok::Ident)
        *start = i - 2;
    return i;
}

// For "Q.C" it returns the index of C with start at Q. A name followed by "(" is a function call
// and returns -1.
qsizetype Translator::colrefStartingAt(qsizetype i, qsizetype *start) const
{
    if (!at(i) || t[i].type != Tok::Ident || isKeyword(t[i]))
        return -1;
    *start = i;
    if (at(i + 2) && t[i + 1].isPunct(".") && t[i + 2].type == Tok::Ident)
        return i + 2;
    if (at(i + 1) && t[i + 1].isPunct("("))
        return -1; // a function call, not a column
    return i;
}

// Scans depth-0 tokens from the start: it is true between SET and WHERE, so a WHERE inside a
// sub-select does not end the clause.
bool Translator::inSetClause(qsizetype i) const
{
    if (st.verb != SqlStatement::Verb::Update)
        return false;
    bool inSet = false;
    for (qsizetype k = 0; k <= i && k < t.size(); ++k) {
        if (t[k].depth != 0)
            continue;
        if (t[k].is("set"))
            inSet = true;
        else if (t[k].is("where"))
            inSet = false;
    }
    return inSet;
}

// Turns a literal into a bound value in stored form for the column it is used with, and reports
// whether it did. A token already bound stays as it is.
bool Translator::bindForColumn(Tok &v, const QString &column)
{
    if (v.bound)
        return true;
    if ((v.type == Tok::Marker || v.type == Tok::String)
        && (column.compare(QLatin1String("SENHA_USUAR"), Qt::CaseInsensitive) == 0
            || column.compare(QLatin1String("SENHA_FUNCI"), Qt::CaseInsensitive) == 0)) {
        // A password arrives as its MD5 digest and is stored hashed.
        static const QRegularExpression md5(QStringLiteral("^[0-9A-Fa-f]{32}$"));
        // A 32-hex-digit text is taken as the digest itself; any other text is hashed first. Both
        // then pass through SecretHash::fromDigest.
        const QString text = v.text.trimmed();
        v.bound = true;
        v.bind = SecretHash::fromDigest(md5.match(text).hasMatch() ? text : protocol::getMD5(text));
        return true;
    }
    const auto kind = ServerSchema::kindOf(column);
    if (!kind)
        return false; // an unknown column: a marker still binds as text when emitted
    const bool converted
        = *kind == ColKind::Money || *kind == ColKind::Date || *kind == ColKind::DateTime;
    // Markers always bind. Strings bind only for money and date columns, whose stored form differs
    // from the text. A number binds for a money column when it converts to cents: VL_X = 12.5
    // binds 1250.
    if (v.type == Tok::Marker || (v.type == Tok::String && converted)) {
        v.bound = true;
        v.bind = storedValue(*kind, v.text);
    } else if (v.type == Tok::Number && *kind == ColKind::Money) {
        if (auto c = centsOfSqlNumber(v.text)) {
            v.bound = true;
            v.bind = *c;
        }
    }
    return v.bound;
}

// When no bind applies, a whole number compared with a Text column makes the column compare as a
// number. "CNPJ = 123" renders as "CAST(CNPJ AS INTEGER) = 123" on SQLite.
void Translator::convert(qsizetype slot, qsizetype nameIdx, qsizetype colStart, bool assignment)
{
    Tok &v = t[slot];
    if (bindForColumn(v, t[nameIdx].text) || v.type != Tok::Number || assignment
        || v.text.contains(u'.'))
        return;
    if (ServerSchema::kindOf(t[nameIdx].text) == ColKind::Text) {
        // The stations compare some text identifiers with bare numbers (a CNPJ, a slip
        // number): compare them as numbers, as the station's database did.
        t[colStart].castStart = true;
        t[nameIdx].castEnd = true;
    }
}

void Translator::attribute()
{
    static const QSet<QString> cmp = { "=", "==", "<>", "!=", "<", ">", "<=", ">=" };
    // For each comparison, LIKE, BETWEEN or IN, the literals on the other side take the kind of
    // the column they meet.
    for (qsizetype k = 0; k < t.size(); ++k) {
        const Tok &op = t[k];
        const bool isCmp = (op.type == Tok::Punct && cmp.contains(op.text)) || op.is("like");
        if (isCmp) {
            // In "X NOT LIKE v" the column ends two tokens before LIKE.
            const qsizetype leftEnd
                = (op.is("like") && at(k - 1) && t[k - 1].is("not")) ? k - 2 : k - 1;
            qsizetype start = -1;
            const qsizetype name = colrefEndingAt(leftEnd, &start);
            // Column on the left, value on the right. Inside an update's SET this is an
            // assignment, which never gets the numeric cast.
            if (name >= 0 && at(k + 1) && t[k + 1].isValue()) {
                convert(k + 1, name, start, inSetClause(k));
                continue;
            }
            // Value on the left and column on the right, as in "5 < X".
            if (at(k - 1) && t[k - 1].isValue()) {
                const qsizetype rname = colrefStartingAt(k + 1, &start);
                if (rname >= 0)
                    convert(k - 1, rname, start, false);
            }
        } else if (op.is("between")) {
            const qsizetype leftEnd = at(k - 1) && t[k - 1].is("not") ? k - 2 : k - 1;
            qsizetype start = -1;
            const qsizetype name = colrefEndingAt(leftEnd, &start);
            // Only the plain "X BETWEEN v AND v" form with one-token bounds is handled; each bound
            // is converted on its own.
            if (name >= 0 && at(k + 3) && t[k + 2].is("and")) {
                if (t[k + 1].isValue())
                    convert(k + 1, name, start, false);
                if (t[k + 3].isValue())
                    convert(k + 3, name, start, false);
            }
        } else if (op.is("in")) {
            const qsizetype leftEnd = at(k - 1) && t[k - 1].is("not") ? k - 2 : k - 1;
            qsizetype start = -1;
            const qsizetype name = colrefEndingAt(leftEnd, &start);
            if (name < 0 || !at(k + 1) || !t[k + 1].isPunct("("))
                continue;
            // Each list item must be a lone literal followed by "," or ")". The first item that is
            // not stops the scan, and later items stay as written.
            for (qsizetype j = k + 2; at(j) && !t[j].isPunct(")"); ++j) {
                if (t[j].isValue() && at(j + 1) && (t[j + 1].isPunct(",") || t[j + 1].isPunct(")")))
                    convert(j, name, start, false);
                else if (!t[j].isPunct(","))
                    break; // a sub-select or an expression: left as it is
            }
        }
    }
}

// Gives each literal of VALUES the stored form of its column, and records the target table and
// columns that exec checks.
void Translator::attributeInsert()
{
    if (st.verb != SqlStatement::Verb::Insert)
        return;
    qsizetype j = 0;
    while (at(j) && !t[j].is("into"))
        ++j;
    if (!at(j + 1))
        return;
    const TableDef *def = ServerSchema::table(t[j + 1].text);
    j += 2;
    QStringList cols;
    if (at(j) && t[j].isPunct("(")) {
        for (++j; at(j) && !t[j].isPunct(")"); ++j)
            if (t[j].type == Tok::Ident)
                cols << t[j].text;
        ++j;
    } else if (def) {
        for (const auto &c : def->columns)
            cols << c.name;
    }
    // The schema's spelling of the table name is kept when the table is known.
    st.insertTable = def ? def->name : t[j - 1].text;
    st.insertColumns = cols;
    if (!at(j) || !t[j].is("values"))
        return;
    ++j;
    // Each parenthesised tuple is split at commas one level deeper. Only a single-token literal
    // item is bound, to the column at its position: in "(1, 'x', f(2))" only 1 and 'x' are
    // considered.
    while (at(j) && t[j].isPunct("(")) {
        const int d = t[j].depth;
        int col = 0;
        qsizetype itemStart = j + 1;
        for (++j; at(j); ++j) {
            const bool endItem = (t[j].isPunct(",") && t[j].depth == d + 1)
                || (t[j].isPunct(")") && t[j].depth == d);
            if (!endItem)
                continue;
            if (j - itemStart == 1 && t[itemStart].isValue() && col < cols.size())
                bindForColumn(t[itemStart], cols[col]);
            ++col;
            itemStart = j + 1;
            if (t[j].isPunct(")"))
                break;
        }
        ++j;
        if (at(j) && t[j].isPunct(","))
            ++j;
        else
            break;
    }
}

void Translator::readOutputKinds()
{
    // Only a select has result columns to describe.
    if (st.verb != SqlStatement::Verb::Select)
        return;
    qsizetype i = 1;
    if (at(i) && (t[i].is("distinct") || t[i].is("all")))
        ++i;
    QList<QList<Tok>> items;
    QList<Tok> cur;
    // The select list runs to the first depth-0 FROM and is split at depth-0 commas, so commas
    // inside calls or sub-selects stay within one item.
    for (; at(i); ++i) {
        if (t[i].depth == 0 && t[i].is("from"))
            break;
        if (t[i].depth == 0 && t[i].isPunct(",")) {
            items.append(cur);
            cur.clear();
            continue;
        }
        cur.append(t[i]);
    }
    items.append(cur);
    QList<std::optional<ColKind>> kinds;
    QList<bool> aliased;
    // The readable columns of a table, qualified; their kinds follow.
    auto expand = [&](const TableDef *def, const QString &qualifier) {
        QStringList cols;
        for (const QString &c : SqlRights::readableColumns(def->name)) {
            cols << qualifier + u'.' + c + (pg ? QStringLiteral(" AS \"%1\"").arg(c) : QString());
            kinds.append(def->column(c)->kind);
            aliased.append(false);
        }
        // A table with no readable column becomes one NULL column with no kind entry, so the
        // counts no longer match and SqlService falls back to schema names.
        return cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QStringLiteral(", "));
    };
    // Items are copies, so each item's first token index in t is recomputed as the previous one
    // plus the item's size and one comma.
    qsizetype itemStart = 1;
    if (at(1) && (t[1].is("distinct") || t[1].is("all")))
        itemStart = 2;
    for (auto item : items) {
        const qsizetype first = itemStart; // index in t of the item's first token
        itemStart += item.size() + 1; // and its comma
        if (item.size() == 1 && item[0].isPunct("*")) {
            // An early return leaves outputKinds and outputAliased empty, and SqlService then
            // finds kinds by field name.
            if (topTables.isEmpty())
                return;
            QStringList all;
            for (qsizetype k = 0; k < topTables.size(); ++k)
                all << expand(topTables[k], topNames[k]);
            t[first].replacement = all.join(QStringLiteral(", "));
            continue;
        }
        if (item.size() == 3 && item[0].type == Tok::Ident && item[1].isPunct(".")
            && item[2].isPunct("*")) {
            const TableDef *def = aliases.value(item[0].lower());
            if (!def)
                return;
            // The qualifier token carries the whole expansion, and its "." and "*" are not
            // rendered.
            t[first].replacement = expand(def, item[0].text);
            t[first + 1].dropped = true;
            t[first + 2].dropped = true;
            continue;
        }
        // drop "as alias" or an implicit alias
        const qsizetype before = item.size();
        const qsizetype last = first + before - 1;
        if (item.size() >= 3 && item[item.size() - 2].is("as"))
            item.resize(item.size() - 2);
        else if (item.size() >= 2 && item.last().type == Tok::Ident && !isKeyword(item.last())
            && !item[item.size() - 2].isPunct("."))
            item.removeLast();
        aliased.append(item.size() != before);
        // Every result column gets a quoted name. An expression gets "-", which isElementName
        // rejects; it is not flagged as aliased, so the reply renames it Column<n> instead of
        // refusing.
        if (pg && before > 0) {
            // PostgreSQL folds unquoted names to lower case: every result column gets the
            // name SQLite gives it (the alias or the column as written; an expression
            // gets one no element can carry, so the reply names it Column<n>).
            if (item.size() != before) {
                outputAliases.insert(t[last].lower(), t[last].text);
                t[last].replacement = u'"' + t[last].text + u'"';
            } else if (item.size() == 1 && item[0].type == Tok::Ident && !isKeyword(item[0]))
                t[last].suffix = QStringLiteral(" AS \"%1\"").arg(item[0].text);
            else if (item.size() == 3 && item[1].isPunct(".") && item[2].type == Tok::Ident)
                t[last].suffix = QStringLiteral(" AS \"%1\"").arg(item[2].text);
            else
                t[last].suffix = QStringLiteral(" AS \"-\"");
        }
        // A bare or qualified column gives its schema kind and count gives Int. sum, min, max or
        // total of one column, as in "sum(VL_X)" (4 tokens) or "sum(T.VL_X)" (6), give that
        // column's kind. Anything else has no kind.
        std::optional<ColKind> k;
        if (item.size() == 1 && item[0].type == Tok::Ident)
            k = ServerSchema::kindOf(item[0].text);
        else if (item.size() == 3 && item[1].isPunct(".") && item[2].type == Tok::Ident)
            k = ServerSchema::kindOf(item[2].text);
        else if (item.size() >= 4 && item[0].type == Tok::Ident && item[1].isPunct("(")
            && item.last().isPunct(")")) {
            const QString f = item[0].lower();
            const QString col = item[item.size() - 2].text;
            if (f == u"count")
                k = ColKind::Int;
            else if (f == u"sum" || f == u"min" || f == u"max" || f == u"total") {
                const bool simple = item.size() == 4 || (item.size() == 6 && item[3].isPunct("."));
                if (simple)
                    k = ServerSchema::kindOf(col);
            }
        }
        kinds.append(k);
    }
    st.outputKinds = kinds;
    st.outputAliased = aliased;
}

// Records, for each schema column named in the statement, every table it may belong to and whether
// an update writes it. Columns added by "*" expansion are readable by construction and have no
// entry here.
void Translator::readColumnUses()
{
    // The tables a column of that name may come from: the one its qualifier names, or
    // every table of the statement that has it.
    auto tablesOf = [&](qsizetype name, const QString &qualifier) {
        QStringList out;
        // With a qualifier only that table counts; an unknown qualifier yields none.
        if (!qualifier.isEmpty()) {
            if (const TableDef *def = aliases.value(qualifier.toLower()))
                out << def->name;
            return out;
        }
        // Without a qualifier, every distinct table of the statement, at any depth, that has the
        // column is listed, since any of them could supply it.
        QSet<const TableDef *> seen;
        for (const TableDef *def : std::as_const(aliases))
            if (!seen.contains(def) && def->column(t[name].text)) {
                seen.insert(def);
                out << def->name;
            }
        return out;
    };
    bool insertColumns = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Tok &k = t[i];
        // The insert's column list is skipped here; exec checks it against the table directly.
        if (st.verb == SqlStatement::Verb::Insert && i > 0 && t[i - 1].is("into"))
            insertColumns = at(i + 1) && t[i + 1].isPunct("(");
        if (insertColumns) {
            if (k.isPunct(")"))
                insertColumns = false;
            continue; // checked from the statement's column list
        }
        // Only identifiers the schema gives a kind are column candidates.
        if (k.type != Tok::Ident || isKeyword(k) || !ServerSchema::kindOf(k.text))
            continue;
        if (at(i + 1) && t[i + 1].isPunct("("))
            continue;
        if (i > 0 && t[i - 1].is("as"))
            continue;
        const QString qualifier
            = i >= 2 && t[i - 1].isPunct(".") ? t[i - 2].text : QString();
        // Only a depth-0 "X =" inside the SET clause is a write. Every other use, including the
        // update's WHERE, is a read.
        const bool written = st.verb == SqlStatement::Verb::Update && t[i].depth == 0
            && at(i + 1) && t[i + 1].isPunct("=") && inSetClause(i);
        for (const QString &table : tablesOf(i, qualifier))
            st.columnUses.append({ table, ServerSchema::table(table)->column(k.text)->name,
                written });
    }
}

// Adds NULLS FIRST or NULLS LAST to the last token of each ORDER BY item at that clause's depth.
// "ORDER BY a DESC, b" becomes "a DESC NULLS LAST, b NULLS FIRST".
void Translator::orderNullsAsSqlite()
{
    // SQLite puts nulls first going up and last going down; PostgreSQL the other way.
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].is("order") || !t[i + 1].is("by"))
            continue;
        const int d = t[i].depth;
        qsizetype j = i + 2;
        qsizetype itemEnd = -1;
        auto close = [&](qsizetype end) {
            if (end < 0)
                return;
            t[end].suffix += t[end].is("desc") ? QStringLiteral(" NULLS LAST")
                                               : QStringLiteral(" NULLS FIRST");
        };
        for (; at(j); ++j) {
            // An item list ends at a closing parenthesis of an outer level, or at LIMIT, OFFSET or
            // a set operator at the same depth.
            if (t[j].depth < d || (t[j].depth == d && (t[j].is("limit") || t[j].is("offset")
                                       || t[j].is("union") || t[j].is("except")
                                       || t[j].is("intersect"))))
                break;
            if (t[j].depth == d && t[j].isPunct(",")) {
                close(itemEnd);
                itemEnd = -1;
                continue;
            }
            itemEnd = j;
            // A bare output alias is quoted as it was in the select list, since an unquoted name
            // would be folded to lower case and miss the quoted alias.
            if (t[j].depth == d && t[j].type == Tok::Ident && outputAliases.contains(t[j].lower())
                && !(at(j + 1) && (t[j + 1].isPunct(".") || t[j + 1].isPunct("(")))
                && !(j > 0 && t[j - 1].isPunct(".")))
                t[j].replacement = u'"' + outputAliases.value(t[j].lower()) + u'"';
        }
        close(itemEnd);
        // The scan resumes where the clause ended, so a later ORDER BY (for example in a
        // sub-select) is handled on its own.
        i = j - 1;
    }
}

void Translator::postgresDialect()
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        Tok &k = t[i];
        if (k.is("like"))
            k.text = QStringLiteral("ILIKE"); // SQLite's like ignores case
        else if (k.isPunct("=="))
            k.text = QStringLiteral("=");
        else if (k.is("ifnull") && at(i + 1) && t[i + 1].isPunct("("))
            k.text = QStringLiteral("coalesce");
        else if (k.is("instr") && at(i + 1) && t[i + 1].isPunct("("))
            k.text = QStringLiteral("strpos");
        else if (k.is("limit") && at(i + 3) && t[i + 2].isPunct(",") && t[i + 1].depth == k.depth
            && t[i + 3].depth == k.depth) {
            // "limit offset, count" is SQLite's (and MySQL's) own
            std::swap(t[i + 1], t[i + 3]);
            t[i + 2].type = Tok::Ident;
            t[i + 2].text = QStringLiteral("OFFSET");
        }
    }
    // This runs after readOutputKinds because it reads the outputAliases that step filled.
    orderNullsAsSqlite();
}

// Joins tokens with single spaces, except around "." ("T . X" renders as "T.X"). A replacement
// wins over everything, then bound values and markers render as "?". A marker with no bind is
// bound as its raw text.
QString Translator::render()
{
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Tok &k = t[i];
        if (k.dropped)
            continue;
        const bool glue = i > 0 && (k.isPunct(".") || t[i - 1].isPunct("."));
        if (i > 0 && !glue)
            out += u' ';
        // The cast opens before the qualifier of "Q.C" and closes after C, so the whole reference
        // is cast.
        if (k.castStart)
            out += pg ? QLatin1String("CAST(substring(") : QLatin1String("CAST(");
        if (!k.replacement.isEmpty()) {
            out += k.replacement;
        } else if (k.bound || k.type == Tok::Marker) {
            out += u'?';
            st.binds.append(k.bound ? k.bind : QVariant(k.text));
        } else if (k.type == Tok::String) {
            out += u'\'' + QString(k.text).replace(u'\'', QLatin1String("''")) + u'\'';
        } else {
            out += k.text;
        }
        if (k.castEnd) {
            // PostgreSQL refuses to cast a text that is no number; its leading digits
            // are what SQLite compares.
            out += pg ? QLatin1String(" from '^[[:space:]]*[-+]{0,1}[0-9]+') AS NUMERIC)")
                      : QLatin1String(" AS INTEGER)");
        }
        out += k.suffix;
    }
    return out;
}

SqlTranslation Translator::run()
{
    SqlTranslation r;
    // Refusals come first, before any token is rewritten.
    if (!checkWords() || !readTables() || !checkFunctions()) {
        r.error = error;
        return r;
    }
    stripUpdateAlias();
    attribute();
    attributeInsert();
    readOutputKinds();
    readColumnUses();
    // The dialect rewrite runs after column uses and output kinds are read, so those steps see the
    // tokens as the caller wrote them.
    if (pg)
        postgresDialect();
    // render runs last, because st.binds is filled in rendering order.
    st.sql = render();
    r.statement = st;
    return r;
}

} // namespace

// A lexing error is returned as-is, and the translator never runs on partial tokens.
SqlTranslation translateSql(const QString &text, StoreDialect dialect)
{
    Lexed lx = tokenize(text);
    if (!lx.error.isEmpty()) {
        SqlTranslation r;
        r.error = lx.error;
        return r;
    }
    Translator tr(std::move(lx.toks), dialect);
    return tr.run();
}

// Converts caller text to the column's stored form. Text that does not parse comes back unchanged,
// so the database gets it as given.
QVariant storedValue(ColKind kind, const QString &value)
{
    switch (kind) {
    case ColKind::Text:
        return value;
    // Surrounding spaces are ignored: " 42 " is stored as the integer 42.
    case ColKind::Int: {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(value);
    }
    case ColKind::Money: {
        const auto m = Money::parse(value.trimmed());
        return m ? QVariant(qint64(m->cents())) : QVariant(value);
    }
    case ColKind::Date: {
        const QDate d = parseDateText(value);
        // A dd/mm/yyyy or yyyy-mm-dd date is stored as yyyy-MM-dd text.
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(value);
    }
    // The text before the first space is the date and the rest is the time, HH:mm:ss or HH:mm. The
    // result always carries seconds, ":00" when none were given.
    case ColKind::DateTime: {
        const QString v = value.trimmed();
        const qsizetype sp = v.indexOf(u' ');
        const QDate d = parseDateText(sp < 0 ? v : v.left(sp));
        if (!d.isValid())
            return value;
        if (sp < 0)
            return d.toString(QStringLiteral("yyyy-MM-dd"));
        QTime tm = QTime::fromString(v.mid(sp + 1).trimmed(), QStringLiteral("HH:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(v.mid(sp + 1).trimmed(), QStringLiteral("HH:mm"));
        if (!tm.isValid())
            return value;
        return QDateTime(d, tm).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    }
    return value;
}

// Converts a stored value back to the form replies carry. A null becomes an empty text, and a
// value with no known kind becomes its plain text.
QString clearValue(std::optional<ColKind> kind, const QVariant &stored)
{
    if (stored.isNull())
        return {};
    if (!kind)
        return stored.toString();
    const int type = stored.metaType().id();
    const bool integral = type == QMetaType::LongLong || type == QMetaType::Int
        || type == QMetaType::ULongLong || type == QMetaType::UInt;
    switch (*kind) {
    case ColKind::Money: {
        // Integer cents go through Money with two decimals. A decimal with only zeros after the
        // point, such as "1250.000", is read as 1250 cents; any other fraction is returned as it
        // is.
        if (integral)
            return Money::fromCents(stored.toLongLong()).format(2, true);
        // A sum of cents comes back as a decimal number from PostgreSQL.
        static const QRegularExpression whole(QStringLiteral("^-?\\d+(\\.0*)?$"));
        const QString s = stored.toString();
        if (whole.match(s).hasMatch())
            return Money::fromCents(s.section(u'.', 0, 0).toLongLong()).format(2, true);
        return s;
    }
    case ColKind::Date:
    case ColKind::DateTime: {
        // "yyyy-mm-dd", then " hh:mm" or " hh:mm:ss" ("T" for the space) and one line end
        // at most, matched by hand: a pattern match per value cost a third of a reply.
        const QString s = stored.toString();
        QStringView v(s);
        // One trailing line end is ignored; the length checks below are made on the value without
        // it.
        if (v.endsWith(u'\n'))
            v.chop(1);
        const auto digits = [&](qsizetype at, qsizetype n) {
            for (qsizetype i = at; i < at + n; ++i)
                if (v[i] < u'0' || v[i] > u'9')
                    return false;
            return true;
        };
        // Each length test comes before the character reads it guards. A value longer than 10
        // needs a valid " hh:mm" or " hh:mm:ss" time, with "T" also accepted for the space, or it
        // is returned unchanged.
        const bool date = v.size() >= 10 && digits(0, 4) && v[4] == u'-' && digits(5, 2)
            && v[7] == u'-' && digits(8, 2);
        const bool time = v.size() >= 16 && (v[10] == u' ' || v[10] == u'T') && digits(11, 2)
            && v[13] == u':' && digits(14, 2)
            && (v.size() == 16 || (v.size() == 19 && v[16] == u':' && digits(17, 2)));
        if (!date || (v.size() > 10 && !time))
            return s;
        QString d;
        d.reserve(19);
        // The date is rebuilt as dd/mm/yyyy. A Date column holding a time gets only the date,
        // while DateTime appends the time and pads "hh:mm" with ":00".
        d.append(v.sliced(8, 2)).append(u'/').append(v.sliced(5, 2)).append(u'/').append(v.first(4));
        if (*kind == ColKind::DateTime && time) {
            d.append(u' ').append(v.sliced(11));
            if (v.size() == 16)
                d.append(QLatin1String(":00"));
        }
        return d;
    }
    default:
        return stored.toString();
    }
}

} // namespace zx::server
