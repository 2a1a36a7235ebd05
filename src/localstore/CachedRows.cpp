/*
 * Holds chosen value columns of a table's rows in a hash keyed by the rows' key columns. find
 * rebuilds the hash with one walk over the table whenever it is asked about another table object,
 * or when the table's generation differs from the one noted at the last rebuild; after that it
 * answers by a hash lookup alone. Each rebuild leaves the table's cursor on its first visible row.
 */
#include "localstore/CachedRows.h"

#include "localstore/DbfTable.h"

namespace zx {

namespace {
QString trimRight(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}
} // namespace

CachedRows::CachedRows(QStringList keyFields, QStringList valueFields)
    : m_keyFields(std::move(keyFields))
    , m_valueFields(std::move(valueFields))
{
}

// Trailing blanks are cut from each part before joining with the 0x1F separator, so ("AB  ", "C")
// and ("AB", "C") give the same key.
QString CachedRows::keyOf(const QStringList &values)
{
    QStringList trimmed;
    trimmed.reserve(values.size());
    for (const QString &v : values)
        trimmed << trimRight(v);
    return trimmed.join(QChar(0x1F));
}

std::optional<QStringList> CachedRows::find(DbfTable &table, const QStringList &key)
{
    if (!table.isOpen())
        return std::nullopt;
    if (m_table != &table || m_generation != table.generation())
        rebuild(table);
    const auto it = m_rows.constFind(keyOf(key));
    if (it == m_rows.constEnd())
        return std::nullopt;
    return it.value();
}

void CachedRows::rebuild(DbfTable &table)
{
    m_rows.clear();
    for (table.first(); !table.eof(); table.next()) {
        QStringList key;
        for (const QString &f : m_keyFields)
            key << table.asString(f);
        const QString k = keyOf(key);
        // With duplicate keys the first row met in the walk is the one kept.
        if (m_rows.contains(k))
            continue;
        QStringList values;
        for (const QString &f : m_valueFields)
            values << table.asString(f);
        m_rows.insert(k, values);
        // Every row has the same empty key here, so the walk stops after the first row.
        if (m_keyFields.isEmpty())
            break;
    }
    // The walk ended with the cursor past the last row; callers get it back on the first row.
    table.first();
    m_table = &table;
    m_generation = table.generation();
}

} // namespace zx
