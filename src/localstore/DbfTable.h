#pragma once
// A dBase IV table (level 4, no memo, no index) opened in shared mode: the station's
// own replacement for the platform's table component. Several programs may use one
// file at once: appends and updates are written under a lock. An append writes the
// record before the header count that makes it a row and flushes both with one data
// flush; opening for writing repairs the tail a killed writer left (see open()).
//
// Usage follows the usual dataset pattern:
//   DbfTable t(folder, "VENDA.DBF");
//   t.setFilter("SITUA_VEND", "P");
//   if (!t.open()) ... t.lastError();
//   for (t.first(); !t.eof(); t.next()) t.asString("CARTA_VEND");
//   t.append(); t.setAsString("SITUA_VEND", "P"); if (!t.post()) ...;
//   t.close();
#include "localstore/DbfField.h"
#include "localstore/DbfHeader.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zx {

class DbfTable {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class OpenMode { Shared, ReadOnly };
    enum class CreateMode { Replace, OnlyIfMissing };
    enum class EmptyResult { Emptied, Kept, InUse, Failed };

    DbfTable();
    DbfTable(const QString &folder, const QString &fileName);
    ~DbfTable();
    DbfTable(const DbfTable &) = delete;
    DbfTable &operator=(const DbfTable &) = delete;

    // --- Where the table lives -------------------------------------------------------
    // fileName is the name new files get ("VENDA.DBF"); an existing file is found
    // whatever the case of its name, as on Windows.
    void setFolder(const QString &folder);
    void setFileName(const QString &fileName);
    QString folder() const;
    QString fileName() const;
    // The existing file (any case), or folder/fileName when there is none.
    QString path() const;
    bool exists() const;
    // Path of the entry of folder whose name equals fileName ignoring case (an exact
    // match wins); empty when there is none.
    static QString findFile(const QString &folder, const QString &fileName);

    // --- Creating and removing ------------------------------------------------------
    // Writes an empty level-4 table (version 0x03, code page byte for Windows-1252).
    // The file appears whole or not at all. OnlyIfMissing leaves an existing file
    // alone and returns true.
    static bool create(const QString &path, const QList<DbfField> &fields,
        CreateMode mode = CreateMode::Replace, QString *error = nullptr);
    // Closes this table, removes any file of another letter case and creates
    // folder/fileName.
    bool create(const QList<DbfField> &fields);
    // Closes this table and deletes its file.
    bool remove();

    // --- Opening --------------------------------------------------------------------
    // Reads the header and every whole record. A damaged file (fewer whole records
    // than the header counts) opens with what it has; see droppedRecords(). Opened for
    // writing, the tail is made well-formed first, under the table lock: bytes after
    // the counted records (a record whose count was never written) are cut, a counted
    // record that never reached the disk is uncounted, and the end marker is put back.
    // Neither kind of record was ever flushed, so no program acted on it.
    bool open(OpenMode mode = OpenMode::Shared);
    // Opens the table, or, when it is open already, reads it again only when another
    // program changed the file since it was read (record count, date, size or
    // modification time differ, or the name now leads to another file). Keeps the
    // table open between actions without ever working on stale rows.
    bool openFresh();
    // Leaves any edit or insert unposted.
    void close();
    bool isOpen() const;
    // Reads the file again (rows other programs added or changed), keeping the
    // current row when it is still visible.
    bool refresh();
    State state() const;
    QString lastError() const;
    // Records the header counts but the file does not hold whole; 0 on a sound file.
    qint64 droppedRecords() const;
    // Description of the damage found at open (empty on a sound file).
    QString warning() const;
    // How long edit() and deleteRecord() wait for a row another program holds.
    void setLockTimeout(int milliseconds);
    // Whether every change is flushed to the disk before post() returns (the default).
    // Off for tables whose rows only help while this program runs (caches, the mark
    // of a request in flight): their changes reach other programs at once, but a
    // power cut may lose the last ones.
    void setDurable(bool durable);
    bool isDurable() const;

    // --- Structure ------------------------------------------------------------------
    const DbfHeader &header() const;
    QList<DbfField> fields() const;
    QStringList fieldNames() const;
    bool hasField(const QString &name) const;

    // --- Filter ---------------------------------------------------------------------
    // Rows whose columns equal the values (trailing blanks ignored); several
    // conditions must all hold. Applies at once when open, moving to the first row.
    void setFilter(const QString &field, const QString &value);
    void setFilter(const QList<QPair<QString, QString>> &conditions);
    void clearFilter();
    bool isFiltered() const;
    // Rows marked deleted are hidden unless asked for (dump tools).
    void setShowDeleted(bool show);

    // --- Navigation (posts a pending edit or insert first) --------------------------
    bool first();
    bool last();
    bool next();
    bool prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    // Rows visible through the filter (deleted rows excluded).
    int recordCount() const;
    // Records in the file as read, deleted ones included.
    int physicalCount() const;
    // Changes whenever the rows held were read from the file or written: what was
    // derived from them under another value is out of date.
    quint64 generation() const;
    // Largest whole number of a numeric column over every record read, deleted ones
    // included; 0 when there is none.
    qint64 maxInteger(const QString &field) const;
    // 1-based position of the current row in the file; 0 when there is none.
    int recNo() const;
    bool isDeleted() const;
    // Moves to the first visible row whose columns equal the values; stays put and
    // returns false when there is none.
    bool locate(const QString &field, const QString &value);
    bool locate(const QStringList &fields, const QStringList &values);
    // The same from the last row back: the last visible row that matches. For a key
    // given to each new row (a journal's numbers) it finds a recent row without reading
    // the older ones.
    bool locateLast(const QString &field, const QString &value);

    // --- Editing --------------------------------------------------------------------
    // The row whose key columns equal the values, in Edit state; or, when the file has
    // none, a new row with the key columns set, in Insert state. The caller sets the
    // other columns and posts. The look and the append happen under the table lock,
    // which an Insert keeps until it is posted or cancelled, so that two programs
    // never both add the same key. Deleted rows do not count. A row with the key that
    // the filter hides is neither edited nor added again: false (lastError()).
    bool locateOrAppend(const QStringList &fields, const QStringList &values);
    bool locateOrAppend(const QString &field, const QString &value);
    // New blank row (state Insert); runs afterInsert.
    bool append();
    // Locks the current row against other programs and reads it again from the file.
    bool edit();
    // Runs beforePost (false cancels the post and keeps the state), then writes the
    // row. An appended row goes after the last whole record under the table lock, and
    // its beforePost runs under that lock with the rows other programs added in view.
    bool post();
    void cancel();
    // Marks the current row deleted (dBase '*').
    bool deleteRecord();

    // --- Columns of the current row (or of the row being edited) --------------------
    // Windows-1252 text; trailing blanks removed (leading ones too for numbers).
    QString asString(const QString &field) const;
    // Whole number of a numeric column; a blank column reads 0. ok is false for text
    // that is not a number or for a missing column.
    qint64 asInteger(const QString &field, bool *ok = nullptr) const;
    // Only in Edit or Insert. Text longer than a character column is cut; a numeric
    // column takes a number that fits or an empty text.
    bool setAsString(const QString &field, const QString &value);
    bool setAsInteger(const QString &field, qint64 value);

    // --- Events ---------------------------------------------------------------------
    std::function<bool(DbfTable &)> beforePost;
    std::function<void(DbfTable &)> afterInsert;

    // --- Whole-table operations -----------------------------------------------------
    // Holds the table's append lock (other programs cannot append or change the
    // count) while alive. Re-entrant within this object; do not call edit() while
    // holding it.
    class TableLock {
    public:
        TableLock() = default;
        TableLock(TableLock &&other) noexcept;
        TableLock &operator=(TableLock &&other) noexcept;
        ~TableLock();
        explicit operator bool() const { return m_table != nullptr; }
        void release();

    private:
        friend class DbfTable;
        explicit TableLock(DbfTable *table)
            : m_table(table)
        {
        }
        DbfTable *m_table = nullptr;
    };
    TableLock lockTable();

    // Removes every row in place when no other program has the file open (InUse
    // otherwise). The file stays, so programs that open it later find an empty table
    // instead of a missing one. Before emptying, mayEmpty may look at the rows (the
    // table is open and held exclusively; navigate and filter only): false keeps them
    // (Kept). The table is closed afterwards.
    EmptyResult emptyIfUnused(const std::function<bool(DbfTable &)> &mayEmpty = {});

private:
    struct Private;
    std::unique_ptr<Private> d;

    bool acquireTableLock();
    void releaseTableLock();
    void releaseKeyLock();
    bool keyColumns(const QStringList &fields, const QStringList &values, QList<int> &indexes);
    bool locateFrom(const QStringList &fields, const QStringList &values, bool fromEnd);
    bool setError(const QString &text) const;
    bool checkBrowse();
    bool postInsert();
    bool postEdit();
    bool readRecordsFrom(int firstIndex, int count);
    bool repairTail();
    // knownHead: the header's first 8 bytes as just written under the table lock.
    void noteFileState(const QByteArray &knownHead = QByteArray());
    bool flush();
    void rebuildVisible(int keepIndex, bool orFollowing);
    void showAppended(int keepIndex, bool orFollowing);
    void recheckVisible(int index);
    const QByteArray *currentRecord() const;
    int currentIndex() const;
    QString rawValue(const QByteArray &record, int field) const;
    QByteArray fieldBytes(int field, const QString &value, bool *ok) const;
};

} // namespace zx
