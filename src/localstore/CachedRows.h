#pragma once
// Some columns of a table's rows by key, kept between actions: the rows a sale looks
// up every time (the holder, the institution, the station's company) are found
// without walking the table. Built again whenever the table was read or written since
// (DbfTable::generation), so it never answers from rows the file no longer has.
#include <QHash>
#include <QStringList>
#include <optional>

namespace zx {

class DbfTable;

class CachedRows {
public:
    // With no key columns the cache holds the first row only.
    CachedRows(QStringList keyFields, QStringList valueFields);

    // The value columns of the first visible row whose key columns equal `key`
    // (trailing blanks ignored); nothing when none. The table must be open, unfiltered.
    std::optional<QStringList> find(DbfTable &table, const QStringList &key = {});

private:
    static QString keyOf(const QStringList &values);
    void rebuild(DbfTable &table);

    QStringList m_keyFields, m_valueFields;
    const DbfTable *m_table = nullptr;
    quint64 m_generation = 0;
    QHash<QString, QStringList> m_rows;
};

} // namespace zx
