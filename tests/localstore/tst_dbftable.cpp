// The dBase engine: bytes on disk, text and numbers, damaged files, cursor and locks.
#include "helper_dbf.h"

#include "localstore/DbfTable.h"
#include "localstore/FileLock.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using zx::DbfField;
using zx::DbfTable;

// Each test gets a fresh fake platform, whose clock supplies the header's last-update date, and a
// temporary directory that holds the files.
class TstDbfTable : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headerAndRecordBytes();
    void textRoundTrip_data();
    void textRoundTrip();
    void wholeNumbers_data();
    void wholeNumbers();
    void foundWhateverTheCase_data();
    void foundWhateverTheCase();
    void damagedFiles_data();
    void damagedFiles();
    void unreadableHeaders_data();
    void unreadableHeaders();
    void filterLocateEditDelete();
    void lookupsCompareTheStoredText_data();
    void lookupsCompareTheStoredText();
    void hooks();
    void seesOtherWriters();
    void largestAndFilteredRowsFollowChanges_data();
    void largestAndFilteredRowsFollowChanges();
    void tailRepairedWhenOpenedForWriting_data();
    void tailRepairedWhenOpenedForWriting();
    void keptOpenSeesOtherPrograms_data();
    void keptOpenSeesOtherPrograms();
    void rowLockedByAnotherWriter();
    void locateOrAppend_data();
    void locateOrAppend();
    void emptyOnlyWhenUnused();
    void independentReaderOpensIt();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Two fields: NOME, 10 characters, and NUM, an integer that the header test shows is 20 digits
    // wide, so a record is 1 + 10 + 20 = 31 bytes.
    QList<DbfField> sampleFields() const
    {
        return { DbfField::character(QStringLiteral("NOME"), 10),
            DbfField::integer(QStringLiteral("NUM")) };
    }
    // Writes the file straight from bytes, bypassing DbfTable, so that reading is tested against
    // data the engine did not write.
    void makeSample(int rows);

    zx::FakePlatform *m_fp = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TstDbfTable::init()
{
    m_fp = new zx::FakePlatform;
    // The date is fixed because create and post store it in header bytes 1-3, which the byte
    // comparisons check.
    m_fp->clock->current = QDateTime(QDate(2026, 12, 11), QTime(9, 0));
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TstDbfTable::cleanup()
{
    // Deleting the directory removes every file the test made.
    delete m_dir;
    delete m_fp;
}

void TstDbfTable::makeSample(int rows)
{
    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data << QStringList { QStringLiteral("R%1").arg(i), QString::number(i * 10) };
    lstest::writeFile(path(QStringLiteral("T.DBF")),
        lstest::dbfBytes(
            { { QStringLiteral("NOME"), 'C', 10 }, { QStringLiteral("NUM"), 'N', 20 } }, data));
}

void TstDbfTable::headerAndRecordBytes()
{
    QVERIFY(DbfTable::create(path(QStringLiteral("T.DBF")), sampleFields()));

    QByteArray expected(32, '\0');
    expected[0] = 0x03; // dBase IV, no memo
    // The year is stored as years since 1900: 2026 - 1900 = 126.
    expected[1] = char(126); // 2026
    expected[2] = 12;
    expected[3] = 11; // count 0 in bytes 4-7
    // The header is 32 bytes, plus one 32-byte descriptor per field, plus the 0x0D terminator: 32
    // + 64 + 1 = 97.
    expected[8] = char(97); // header: 32 + 2 * 32 + 1
    expected[10] = char(31); // record: 1 + 10 + 20
    expected[29] = 0x03; // Windows-1252
    QByteArray nome(32, '\0');
    nome.replace(0, 4, "NOME");
    nome[11] = 'C';
    nome[16] = 10;
    QByteArray num(32, '\0');
    num.replace(0, 3, "NUM");
    num[11] = 'N';
    num[16] = 20;
    // An empty table ends with the descriptor terminator followed directly by the 0x1A end marker.
    expected += nome + num + char(0x0D) + char(0x1A);
    QCOMPARE(lstest::readFile(path(QStringLiteral("T.DBF"))), expected);

    // The clock is moved so that the post must rewrite the date: 2027 - 1900 = 127, month 1, day
    // 5.
    m_fp->clock->current = QDateTime(QDate(2027, 1, 5), QTime(9, 0));
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY2(t.open(), qPrintable(t.lastError()));
    QVERIFY(t.append());
    QVERIFY(t.setAsString(QStringLiteral("NOME"), QStringLiteral("ABC")));
    QVERIFY(t.setAsInteger(QStringLiteral("NUM"), 42));
    QVERIFY2(t.post(), qPrintable(t.lastError()));
    t.close();

    expected[1] = char(127);
    expected[2] = 1;
    expected[3] = 5;
    // The record count is a little-endian number in bytes 4-7, now 1.
    expected[4] = 1;
    expected.chop(1);
    // The record is a blank deletion flag, "ABC" padded with blanks to 10, and 42 right-aligned in
    // 20; the end marker follows it.
    expected += QByteArray(" ABC       ") + QByteArray(18, ' ') + "42" + char(0x1A);
    QCOMPARE(lstest::readFile(path(QStringLiteral("T.DBF"))), expected);
}

void TstDbfTable::textRoundTrip_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QByteArray>("onDisk");

    // Accented letters become single Windows-1252 bytes on disk and read back unchanged.
    QTest::newRow("accents") << QStringLiteral("Ação Çé") << QStringLiteral("Ação Çé")
                             << QByteArray("A\xE7\xE3o \xC7\xE9");
    QTest::newRow("1252 specials")
        << QStringLiteral("€ŠŸ–") << QStringLiteral("€ŠŸ–") << QByteArray("\x80\x8A\x9F\x96");
    QTest::newRow("trailing blanks trimmed")
        << QStringLiteral("ab   ") << QStringLiteral("ab") << QByteArray("ab");
    QTest::newRow("leading blanks kept")
        << QStringLiteral("  ab") << QStringLiteral("  ab") << QByteArray("  ab");
    QTest::newRow("cut at the width") << QStringLiteral("0123456789XYZ")
                                      << QStringLiteral("0123456789") << QByteArray("0123456789");
    // Characters the code page lacks are stored as "?", one per character.
    QTest::newRow("outside the code page")
        << QStringLiteral("日本") << QStringLiteral("??") << QByteArray("??");
}

void TstDbfTable::textRoundTrip()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(QByteArray, onDisk);
    QVERIFY(DbfTable::create(path(QStringLiteral("T.DBF")), sampleFields()));
    {
        DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
        QVERIFY(t.open());
        QVERIFY(t.append());
        QVERIFY(t.setAsString(QStringLiteral("NOME"), written));
        QVERIFY(t.post());
    }
    const QByteArray bytes = lstest::readFile(path(QStringLiteral("T.DBF")));
    // Offset 97 + 1 skips the header and the deletion flag; the stored text is padded with blanks
    // to the field's 10 bytes.
    QCOMPARE(bytes.mid(97 + 1, 10), onDisk.leftJustified(10, ' '));

    DbfTable again(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(again.open());
    QCOMPARE(again.asString(QStringLiteral("NOME")), read);
}

void TstDbfTable::wholeNumbers_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("read");

    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
    // The largest qint64 has 19 digits and fits the 20-digit field.
    QTest::newRow("largest 64-bit")
        << QStringLiteral("9223372036854775807") << true << std::numeric_limits<qint64>::max();
    // The sign plus 19 digits fills the whole width of 20.
    QTest::newRow("negative 19 digits")
        << QStringLiteral("-9223372036854775807") << true << -std::numeric_limits<qint64>::max();
    QTest::newRow("blank reads 0") << QString() << true << qint64(0);
    // A rejected value makes setAsString return false, yet the row still posts and the field reads
    // back as 0 with ok set.
    QTest::newRow("not a number") << QStringLiteral("12a") << false << qint64(0);
    // 21 digits are more than the field's width of 20.
    QTest::newRow("too wide") << QStringLiteral("123456789012345678901") << false << qint64(0);
}

void TstDbfTable::wholeNumbers()
{
    QFETCH(QString, written);
    QFETCH(bool, accepted);
    QFETCH(qint64, read);
    QVERIFY(DbfTable::create(path(QStringLiteral("T.DBF")), sampleFields()));
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(t.open());
    QVERIFY(t.append());
    QCOMPARE(t.setAsString(QStringLiteral("NUM"), written), accepted);
    QVERIFY(t.post());
    // refresh reads the row again from the file, so the value checked is the stored one.
    QVERIFY(t.refresh());
    bool ok = false;
    QCOMPARE(t.asInteger(QStringLiteral("NUM"), &ok), read);
    QVERIFY(ok);
}

void TstDbfTable::foundWhateverTheCase_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::newRow("lower") << QStringLiteral("venda.dbf");
    QTest::newRow("mixed") << QStringLiteral("Venda.Dbf");
    QTest::newRow("upper name, lower extension") << QStringLiteral("VENDA.dbf");
}

void TstDbfTable::foundWhateverTheCase()
{
    QFETCH(QString, onDisk);
    QVERIFY(DbfTable::create(path(onDisk), sampleFields()));
    // The table is named in upper case while the file on disk is not; path() reports the name
    // actually found.
    DbfTable t(m_dir->path(), QStringLiteral("VENDA.DBF"));
    QVERIFY(t.exists());
    QCOMPARE(QFileInfo(t.path()).fileName(), onDisk);
    QVERIFY2(t.open(), qPrintable(t.lastError()));
    QVERIFY(t.append());
    QVERIFY(t.post());
    t.close();
    // Posting writes to the file found and does not create a second file under the upper-case
    // name.
    QCOMPARE(lstest::countCaseVariants(m_dir->path(), onDisk), 1);

    // Re-creating replaces the file of the other case with the table's own name.
    QVERIFY(t.create(sampleFields()));
    // After create only the upper-case name remains in the directory.
    QCOMPARE(
        QDir(m_dir->path()).entryList(QDir::Files), QStringList { QStringLiteral("VENDA.DBF") });
}

void TstDbfTable::damagedFiles_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("headerCount");
    QTest::addColumn<int>("cutBytes"); // removed from the end of the file
    QTest::addColumn<int>("visible");
    QTest::addColumn<qint64>("dropped");

    // 5 records of 31 bytes, then the end marker.
    QTest::newRow("sound") << 5 << qint64(-1) << 0 << 5 << qint64(0);
    // Removing 1 + 31 + 15 bytes takes the end marker, record 5 and half of record 4, leaving 3
    // whole records of the 5 counted, so 2 are dropped.
    QTest::newRow("truncated inside a record") << 5 << qint64(-1) << 1 + 31 + 15 << 3 << qint64(2);
    // Only the end marker is lost, so all 5 records are whole and none is dropped.
    QTest::newRow("truncated, no end marker") << 5 << qint64(-1) << 1 << 5 << qint64(0);
    // The header claims 9 records but the file holds 5, so 4 are reported as dropped.
    QTest::newRow("header counts more than the file") << 5 << qint64(9) << 0 << 5 << qint64(4);
    // A count of 0xFFFFFFFF with 2 rows present reports 0xFFFFFFFF - 2 dropped, without
    // overflowing.
    QTest::newRow("count huge") << 2 << qint64(0xFFFFFFFF) << 0 << 2 << qint64(0xFFFFFFFFLL - 2);
    // A crash after the record was flushed but before its count: not a row.
    QTest::newRow("record beyond the count") << 5 << qint64(3) << 0 << 3 << qint64(0);
}

void TstDbfTable::damagedFiles()
{
    QFETCH(int, rows);
    QFETCH(qint64, headerCount);
    QFETCH(int, cutBytes);
    QFETCH(int, visible);
    QFETCH(qint64, dropped);

    QList<QStringList> data;
    for (int i = 1; i <= rows; ++i)
        data << QStringList { QStringLiteral("R%1").arg(i), QString::number(i) };
    QByteArray bytes = lstest::dbfBytes(
        { { QStringLiteral("NOME"), 'C', 10 }, { QStringLiteral("NUM"), 'N', 20 } }, data,
        headerCount);
    bytes.chop(cutBytes);
    lstest::writeFile(path(QStringLiteral("T.DBF")), bytes);

    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY2(t.open(), qPrintable(t.lastError()));
    // Records written past the header's count are not shown, and are not counted as dropped
    // either.
    QCOMPARE(t.recordCount(), visible);
    QCOMPARE(t.droppedRecords(), dropped);
    // A warning is set exactly when some records were dropped.
    QCOMPARE(t.warning().isEmpty(), dropped == 0);
    if (visible > 0) {
        QVERIFY(t.last());
        // NUM was written as i, so the last visible row's NUM equals the number of visible rows.
        QCOMPARE(t.asInteger(QStringLiteral("NUM")), qint64(visible));
    }

    // The next append lands right after the last whole record and fixes the count.
    QVERIFY(t.append());
    // After the append, reopening shows no dropped records and visible + 1 rows, with the new row
    // last; record numbers start at 1.
    QVERIFY(t.setAsInteger(QStringLiteral("NUM"), 99));
    QVERIFY2(t.post(), qPrintable(t.lastError()));
    t.close();
    DbfTable again(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(again.open());
    QCOMPARE(again.droppedRecords(), qint64(0));
    QCOMPARE(again.recordCount(), visible + 1);
    QVERIFY(again.last());
    QCOMPARE(again.asInteger(QStringLiteral("NUM")), qint64(99));
    QCOMPARE(again.recNo(), visible + 1);
}

void TstDbfTable::unreadableHeaders_data()
{
    QTest::addColumn<int>("keepBytes");
    QTest::newRow("empty file") << 0;
    // 20 bytes cut inside the 32-byte table header; 50 cuts inside the descriptors, which start at
    // byte 32.
    QTest::newRow("inside the table header") << 20;
    QTest::newRow("inside the field descriptors") << 50;
}

void TstDbfTable::unreadableHeaders()
{
    QFETCH(int, keepBytes);
    makeSample(3);
    const QString p = path(QStringLiteral("T.DBF"));
    lstest::writeFile(p, lstest::readFile(p).left(keepBytes));
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    // An unreadable header makes open fail with an error, leaves the table closed, and refuses
    // appends.
    QVERIFY(!t.open());
    QVERIFY(!t.lastError().isEmpty());
    QVERIFY(!t.isOpen());
    QVERIFY(!t.append());
}

void TstDbfTable::lookupsCompareTheStoredText_data()
{
    // These raw bytes are written over the single row's fields after it is posted, bypassing
    // setAsString.
    QTest::addColumn<QByteArray>("nome"); // the 10 stored bytes of NOME (C)
    QTest::addColumn<QByteArray>("num"); // the 5 stored bytes of NUM (N)
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("found");
    const QByteArray n("   12");
    // The stored byte is read through Windows-1252, so it matches the accented letter in the
    // wanted text.
    QTest::newRow("accented") << QByteArray("JOS\xc9" "     ") << n << "NOME" << QString::fromUtf8("JOSÉ") << true;
    QTest::newRow("wanted spaces after") << QByteArray("AB        ") << n << "NOME" << "AB   " << true;
    // Leading blanks in the stored text are kept, so " AB" does not equal "AB".
    QTest::newRow("spaces before kept") << QByteArray(" AB       ") << n << "NOME" << "AB" << false;
    QTest::newRow("wanted spaces before") << QByteArray("AB        ") << n << "NOME" << " AB" << false;
    // Trailing NUL bytes are dropped like trailing blanks.
    QTest::newRow("NUL padding") << QByteArray("AB\0\0\0\0\0\0\0\0", 10) << n << "NOME" << "AB" << true;
    QTest::newRow("longer stored") << QByteArray("ABC       ") << n << "NOME" << "AB" << false;
    // The stored "?" does not match a character that only became "?" when written.
    QTest::newRow("other code page char") << QByteArray("A?        ") << n << "NOME" << QString::fromUtf8("AĀ") << false;
    QTest::newRow("euro sign") << QByteArray("\x80" " 5      ") << n << "NOME" << QString::fromUtf8("€ 5") << true;
    // For a numeric field both the stored and the wanted text are trimmed, so " 12 " matches "
    // 12".
    QTest::newRow("numeric trimmed both sides") << QByteArray("X         ") << n << "NUM" << " 12 " << true;
    QTest::newRow("numeric other") << QByteArray("X         ") << n << "NUM" << "120" << false;
    // The leading 0xA0 byte in the numeric field is trimmed as well.
    QTest::newRow("numeric no-break space") << QByteArray("X         ") << QByteArray("\xa0" "12  ") << "NUM" << "12" << true;
    QTest::newRow("unknown field") << QByteArray("X         ") << n << "NADA" << "X" << false;
    QTest::newRow("the field's whole width") << QByteArray("ABCDEFGHIJ") << n << "NOME" << "ABCDEFGHIJ" << true;
    // The wanted text is not cut to the field width, so 11 characters never match a 10-byte field.
    QTest::newRow("wanted wider than the field") << QByteArray("ABCDEFGHIJ") << n << "NOME" << "ABCDEFGHIJK" << false;
    QTest::newRow("nothing wanted, blank field") << QByteArray("          ") << n << "NOME" << "" << true;
    QTest::newRow("nothing wanted, NUL field") << QByteArray(10, '\0') << n << "NOME" << "" << true;
    QTest::newRow("nothing wanted, text stored") << QByteArray("A         ") << n << "NOME" << "" << false;
    QTest::newRow("text further on") << QByteArray("A    B    ") << n << "NOME" << "A" << false;
    QTest::newRow("blank inside") << QByteArray("A B       ") << n << "NOME" << "A B" << true;
    // A trailing NUL in the wanted text is dropped like those in the stored text.
    QTest::newRow("wanted NUL dropped as stored ones") << QByteArray("AB\0\0\0\0\0\0\0\0", 10) << n
                                                      << "NOME" << QString(QStringLiteral("AB") + QChar(u'\0')) << true;
}

// Locating and filtering read a row's text as the field gives it (C: spaces and NULs at
// the end dropped; numbers: trimmed), whatever bytes the row holds.
void TstDbfTable::lookupsCompareTheStoredText()
{
    QFETCH(QByteArray, nome);
    QFETCH(QByteArray, num);
    QFETCH(QString, field);
    QFETCH(QString, wanted);
    QFETCH(bool, found);
    const QString p = path(QStringLiteral("T.DBF"));
    QVERIFY(DbfTable::create(p, { DbfField::character(QStringLiteral("NOME"), 10),
        DbfField::integer(QStringLiteral("NUM"), 5) }));
    {
        DbfTable w(m_dir->path(), QStringLiteral("T.DBF"));
        QVERIFY(w.open());
        QVERIFY(w.append());
        QVERIFY(w.setAsString(QStringLiteral("NOME"), QStringLiteral("x")));
        QVERIFY(w.post());
    }
    QByteArray bytes = lstest::readFile(p);
    // 97 header bytes; in the record, byte 0 is the deletion flag, NOME occupies bytes 1-10 and
    // NUM bytes 11-15.
    const int headerLength = 32 + 2 * 32 + 1;
    bytes.replace(headerLength + 1, 10, nome);
    bytes.replace(headerLength + 11, 5, num);
    lstest::writeFile(p, bytes);

    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(t.open());
    // locate and setFilter must agree on every row of the table.
    QCOMPARE(t.locate(field, wanted), found);
    t.setFilter(field, wanted);
    QCOMPARE(t.recordCount(), found ? 1 : 0);
}

void TstDbfTable::filterLocateEditDelete()
{
    QVERIFY(DbfTable::create(path(QStringLiteral("T.DBF")), sampleFields()));
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(t.open());
    // Four rows: P1, A2, P3, P4.
    const QStringList states { QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("P"),
        QStringLiteral("P") };
    for (int i = 0; i < states.size(); ++i) {
        QVERIFY(t.append());
        QVERIFY(t.setAsString(QStringLiteral("NOME"), states.at(i)));
        QVERIFY(t.setAsInteger(QStringLiteral("NUM"), i + 1));
        QVERIFY(t.post());
    }

    // Setting a filter leaves the cursor on the first matching row, NUM 1.
    t.setFilter(QStringLiteral("NOME"), QStringLiteral("P"));
    QCOMPARE(t.recordCount(), 3);
    QCOMPARE(t.asInteger(QStringLiteral("NUM")), qint64(1));

    // A row that leaves the filter gives way to the one after it.
    QVERIFY(t.next());
    // Renaming row 3 to "C" takes it out of the filter: the count falls to 2, and the cursor moves
    // to row 4, the last filtered row, so next fails and sets eof.
    QCOMPARE(t.asInteger(QStringLiteral("NUM")), qint64(3));
    QVERIFY(t.edit());
    QVERIFY(t.setAsString(QStringLiteral("NOME"), QStringLiteral("C")));
    QVERIFY(t.post());
    QCOMPARE(t.recordCount(), 2);
    QCOMPARE(t.asInteger(QStringLiteral("NUM")), qint64(4));
    QVERIFY(!t.eof());
    QVERIFY(!t.next());
    QVERIFY(t.eof());

    t.clearFilter();
    // Each field must match its value in the same row: NOME "A" with NUM "2" is row 2.
    QVERIFY(t.locate(QStringList { QStringLiteral("NOME"), QStringLiteral("NUM") },
        QStringList { QStringLiteral("A"), QStringLiteral("2") }));
    QCOMPARE(t.recNo(), 2);
    QVERIFY(!t.locate(QStringLiteral("NOME"), QStringLiteral("X")));
    // A failed locate leaves the cursor where it was.
    QCOMPARE(t.recNo(), 2);
    QVERIFY(t.deleteRecord());
    QCOMPARE(t.recordCount(), 3);
    // The deleted row is hidden at once and the cursor moves to the row after it.
    QCOMPARE(t.recNo(), 3);
    t.close();

    DbfTable again(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(again.open());
    QStringList seen;
    for (again.first(); !again.eof(); again.next())
        seen << again.asString(QStringLiteral("NOME")) + again.asString(QStringLiteral("NUM"));
    QCOMPARE(
        seen, (QStringList { QStringLiteral("P1"), QStringLiteral("C3"), QStringLiteral("P4") }));
    // From either end: the first and the last visible row of a value.
    QVERIFY(again.locateLast(QStringLiteral("NOME"), QStringLiteral("P")));
    // locateLast searches from the end, so "P" finds row 4 and locate finds row 1.
    QCOMPARE(again.asInteger(QStringLiteral("NUM")), qint64(4));
    QVERIFY(again.locate(QStringLiteral("NOME"), QStringLiteral("P")));
    QCOMPARE(again.asInteger(QStringLiteral("NUM")), qint64(1));
    // The only "A" row is deleted, so it is not found.
    QVERIFY(!again.locateLast(QStringLiteral("NOME"), QStringLiteral("A"))); // deleted
    again.setShowDeleted(true);
    // With deleted rows shown, all 4 physical rows count again.
    QCOMPARE(again.recordCount(), 4);
    QVERIFY(again.locate(QStringLiteral("NUM"), QStringLiteral("2")));
    QVERIFY(again.isDeleted());
    // The deletion flag "*" is the first byte of record 2, at 97 + 31.
    QCOMPARE(lstest::readFile(path(QStringLiteral("T.DBF"))).at(97 + 31), '*');

    // The last row of a filter deleted: the cursor stays on the row before it, at the end.
    again.setShowDeleted(false);
    // Under the filter only rows 1 and 4 remain; deleting row 4 leaves one row, sets eof, and
    // keeps the cursor on row 1.
    again.setFilter(QStringLiteral("NOME"), QStringLiteral("P"));
    QVERIFY(again.last() && again.deleteRecord());
    QCOMPARE(again.recordCount(), 1);
    QVERIFY(again.eof());
    QCOMPARE(again.asInteger(QStringLiteral("NUM")), qint64(1));
}

void TstDbfTable::hooks()
{
    QVERIFY(DbfTable::create(path(QStringLiteral("T.DBF")), sampleFields()));
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    bool refuse = true;
    // afterInsert runs during append, so the new row already has NOME filled in before any set
    // call.
    t.afterInsert
        = [](DbfTable &tb) { tb.setAsString(QStringLiteral("NOME"), QStringLiteral("novo")); };
    // beforePost may change the row and decides whether the post goes ahead.
    t.beforePost = [&refuse](DbfTable &tb) {
        tb.setAsInteger(QStringLiteral("NUM"), 7);
        return !refuse;
    };
    QVERIFY(t.open());
    QVERIFY(t.append());
    QCOMPARE(t.asString(QStringLiteral("NOME")), QStringLiteral("novo"));
    const qint64 before = QFileInfo(path(QStringLiteral("T.DBF"))).size();
    // A refused post keeps the table in Insert and writes nothing; the file size is unchanged.
    QVERIFY(!t.post());
    QCOMPARE(t.state(), DbfTable::State::Insert);
    QCOMPARE(QFileInfo(path(QStringLiteral("T.DBF"))).size(), before);
    refuse = false;
    QVERIFY(t.post());
    // The value set in beforePost is the one stored.
    QCOMPARE(t.asInteger(QStringLiteral("NUM")), qint64(7));
    QCOMPARE(t.recordCount(), 1);
}

void TstDbfTable::seesOtherWriters()
{
    makeSample(2);
    DbfTable a(m_dir->path(), QStringLiteral("T.DBF"));
    DbfTable b(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(a.open());
    QVERIFY(b.open());

    // b changes row 1 and appends row 3 after a read the file.
    QVERIFY(b.edit());
    // b writes row 1 and appends row 3 after a has already read the file.
    QVERIFY(b.setAsString(QStringLiteral("NOME"), QStringLiteral("de b")));
    QVERIFY(b.post());
    QVERIFY(b.append());
    QVERIFY(b.setAsInteger(QStringLiteral("NUM"), 30));
    QVERIFY(b.post());

    // Editing reads the row again; appending brings b's row into view under it.
    QCOMPARE(a.asString(QStringLiteral("NOME")), QStringLiteral("R1"));
    // a still shows its copy of row 1 until edit reads the row again.
    QVERIFY(a.edit());
    QCOMPARE(a.asString(QStringLiteral("NOME")), QStringLiteral("de b"));
    QVERIFY(a.post());
    QVERIFY(a.append());
    QVERIFY(a.setAsInteger(QStringLiteral("NUM"), 40));
    QVERIFY(a.post());
    // a's append lands after b's row, at record 4, and walking the table shows all four NUM
    // values.
    QCOMPARE(a.recNo(), 4);
    QStringList nums;
    for (a.first(); !a.eof(); a.next())
        nums << a.asString(QStringLiteral("NUM"));
    QCOMPARE(nums,
        (QStringList { QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
            QStringLiteral("40") }));
}

// The largest number and the filtered rows are kept up to date row by row as rows are
// appended; every other change to rows already read must still show in both.
void TstDbfTable::largestAndFilteredRowsFollowChanges_data()
{
    // The change is either an action with NOME and NUM ("append R3 50"), or "other" followed by an
    // action carried out through the second table.
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<int>("rowsNamedR3");

    // rowsNamedR3 is the number of rows that pass a's filter NOME = R3.
    QTest::newRow("own append of the name") << "append R3 50" << qint64(50) << 2;
    QTest::newRow("own append of another name") << "append X 70" << qint64(70) << 1;
    // b appends R3 60, then a appends a row named X; a's append brings b's row into view: largest
    // 60, two R3 rows.
    QTest::newRow("another program's append comes in with ours") << "other append R3 60" << qint64(60) << 2;
    // With the filter on, first() is the R3 row, so its 30 becomes 1 and the largest falls back to
    // R2's 20.
    QTest::newRow("own edit lowers the largest") << "edit R3 1" << qint64(20) << 1;
    QTest::newRow("own edit raises the largest") << "edit R3 90" << qint64(90) << 1;
    QTest::newRow("own edit keeps the largest's number") << "edit R3 30" << qint64(30) << 1;
    // Renaming the only R3 row leaves the filter empty, while its 30 stays the largest.
    QTest::newRow("own edit renames the row") << "edit X 30" << qint64(30) << 0;
    // b's edit of the last row is seen only after a.refresh().
    QTest::newRow("another program's edit, read again") << "other edit X 1" << qint64(20) << 0;
    // The deleted R3 row leaves the filter, but its 30 still counts for the largest.
    QTest::newRow("deleted row still counts for the largest") << "delete" << qint64(30) << 0;
}

void TstDbfTable::largestAndFilteredRowsFollowChanges()
{
    QFETCH(QString, change);
    QFETCH(qint64, largest);
    QFETCH(int, rowsNamedR3);
    makeSample(3); // R1 10, R2 20, R3 30
    DbfTable a(m_dir->path(), QStringLiteral("T.DBF"));
    DbfTable b(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(a.open());
    QVERIFY(b.open());
    a.setFilter(QStringLiteral("NOME"), QStringLiteral("R3"));
    QCOMPARE(a.maxInteger(QStringLiteral("NUM")), qint64(30));
    QCOMPARE(a.recordCount(), 1);

    const QStringList words = change.split(QLatin1Char(' '));
    // Sets NOME and NUM from the words at positions at and at + 1.
    const auto set = [&words](DbfTable &t, int at) {
        return t.setAsString(QStringLiteral("NOME"), words.at(at))
            && t.setAsString(QStringLiteral("NUM"), words.at(at + 1));
    };
    if (words.at(0) == QLatin1String("append")) {
        QVERIFY(a.append() && set(a, 1) && a.post());
    } else if (words.at(0) == QLatin1String("edit")) {
        QVERIFY(a.first() && a.edit() && set(a, 1) && a.post());
    } else if (words.at(0) == QLatin1String("delete")) {
        QVERIFY(a.first() && a.deleteRecord());
    } else if (words.at(1) == QLatin1String("append")) {
        QVERIFY(b.append() && set(b, 2) && b.post());
        QVERIFY(a.append() && a.setAsString(QStringLiteral("NOME"), QStringLiteral("X")) && a.post());
    } else {
        QVERIFY(b.last() && b.edit() && set(b, 2) && b.post());
        QVERIFY(a.refresh());
    }
    QCOMPARE(a.maxInteger(QStringLiteral("NUM")), largest);
    QCOMPARE(a.recordCount(), rowsNamedR3);

    // A further append after the change builds on what the change left.
    QVERIFY(a.append() && a.setAsString(QStringLiteral("NOME"), QStringLiteral("R3")) && a.post());
    // The new R3 row has no NUM set, so the largest is unchanged and the filter gains one row,
    // with the cursor on it.
    QCOMPARE(a.maxInteger(QStringLiteral("NUM")), largest);
    QCOMPARE(a.recordCount(), rowsNamedR3 + 1);
    QCOMPARE(a.asString(QStringLiteral("NOME")), QStringLiteral("R3"));
    // The cursor's record number equals the physical count, so the new row is the last one in the
    // file.
    QCOMPARE(a.recNo(), a.physicalCount());
}

// What a killed or cut-off append leaves after the counted rows. Opened for writing the
// file is well-formed again (count, rows, one end marker, nothing after it) and keeps
// every row that was counted and written; opened read-only it is left as it is.
void TstDbfTable::tailRepairedWhenOpenedForWriting_data()
{
    QTest::addColumn<int>("recordsWritten");
    QTest::addColumn<qint64>("headerCount");
    // The tail bytes replace the single 0x1A marker the helper writes.
    QTest::addColumn<QByteArray>("tail"); // replaces the end marker
    QTest::addColumn<int>("rows");

    const QByteArray eof(1, '\x1A');
    QTest::newRow("sound") << 3 << qint64(-1) << eof << 3;
    QTest::newRow("end marker missing") << 3 << qint64(-1) << QByteArray() << 3;
    // Four records written but a count of 3: the fourth is uncounted and the table shows 3 rows.
    QTest::newRow("whole uncounted row") << 4 << qint64(3) << eof << 3;
    QTest::newRow("uncounted row and a second end marker") << 4 << qint64(3) << eof + eof << 3;
    // Part of a fourth record after the end marker is not a row.
    QTest::newRow("half an uncounted row") << 3 << qint64(-1) << eof + QByteArray(" R4 ") << 3;
    // A power cut after the count reached the disk but before the record did.
    QTest::newRow("counted row never written") << 3 << qint64(4) << QByteArray(31, '\0') + eof << 3;
    // Appenders flush after letting the lock go: a power cut may keep a later row
    // and lose an earlier one, whose writers both never saw their flush end.
    const QByteArray row5 = " R5       " + QByteArray("5").rightJustified(20, ' ');
    // With a count of 5, record 4 all NULs and record 5 intact, only the 3 rows before the gap
    // remain.
    QTest::newRow("counted row lost before a later one")
        << 3 << qint64(5) << QByteArray(31, '\0') + row5 + eof << 3;
    // Bytes after the end marker are removed when the file is opened for writing.
    QTest::newRow("bytes after the end marker") << 3 << qint64(-1) << eof + QByteArray("lixo") << 3;
}

void TstDbfTable::tailRepairedWhenOpenedForWriting()
{
    QFETCH(int, recordsWritten);
    QFETCH(qint64, headerCount);
    QFETCH(QByteArray, tail);
    QFETCH(int, rows);

    QList<QStringList> data;
    for (int i = 1; i <= recordsWritten; ++i)
        data << QStringList { QStringLiteral("R%1").arg(i), QString::number(i) };
    const QList<lstest::Col> cols { { QStringLiteral("NOME"), 'C', 10 }, { QStringLiteral("NUM"), 'N', 20 } };
    QByteArray bytes = lstest::dbfBytes(cols, data, headerCount);
    bytes.chop(1);
    bytes += tail;
    const QString p = path(QStringLiteral("T.DBF"));
    lstest::writeFile(p, bytes);

    {
        DbfTable reader(m_dir->path(), QStringLiteral("T.DBF"));
        // A read-only open shows the same rows and, as the next comparison checks, leaves every
        // byte as it was.
        QVERIFY(reader.open(DbfTable::OpenMode::ReadOnly));
        QCOMPARE(reader.recordCount(), rows);
    }
    QCOMPARE(lstest::readFile(p), bytes);

    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY2(t.open(), qPrintable(t.lastError()));
    QCOMPARE(t.recordCount(), rows);
    const QByteArray after = lstest::readFile(p);
    const int headerLength = 32 + 2 * 32 + 1;
    // end = 97 + rows * 31; a repaired file has exactly one marker at end, so its size is end + 1.
    const int end = headerLength + rows * 31;
    QCOMPARE(after.size(), end + 1);
    QCOMPARE(after.at(end), '\x1A');
    // Bytes 4 and 5, little-endian, hold the repaired count; 3 fits in the low byte.
    QCOMPARE(quint8(after.at(4)) | quint8(after.at(5)) << 8, rows);
    // The rows themselves are untouched.
    QCOMPARE(after.mid(headerLength, end - headerLength), bytes.mid(headerLength, end - headerLength));
    // NUM was written as i, so the last row's NUM equals the row count.
    QVERIFY(t.last());
    QCOMPARE(t.asInteger(QStringLiteral("NUM")), qint64(rows));
}

// A table kept open reads the file again when another program changed it, whatever
// the change, and only then.
void TstDbfTable::keptOpenSeesOtherPrograms_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected"); // NOME of every row afterwards

    // Edits and deletions leave count and size alone: the header's date (and the file's
    // modification time, too coarse to rely on here) tells them.
    QTest::newRow("nothing") << "none" << QStringList { "R1", "R2" };
    // An append changes the count and the size; the next-day edit and delete change only the
    // header's date.
    QTest::newRow("row appended") << "append" << QStringList { "R1", "R2", "NOVO" };
    QTest::newRow("row edited the next day") << "edit" << QStringList { "OUTRO", "R2" };
    QTest::newRow("row deleted the next day") << "delete" << QStringList { "R2" };
    QTest::newRow("file created again") << "recreate" << QStringList {};
}

void TstDbfTable::keptOpenSeesOtherPrograms()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    makeSample(2);
    DbfTable kept(m_dir->path(), QStringLiteral("T.DBF"));
    // openFresh is called twice on the same table, and the generation records whether the second
    // call read the file again.
    QVERIFY(kept.openFresh());
    QCOMPARE(kept.recordCount(), 2);
    const quint64 generation = kept.generation();

    // The next day's date makes another program's write change the header's date bytes.
    m_fp->clock->current = m_fp->clock->current.addDays(1);
    DbfTable other(m_dir->path(), QStringLiteral("T.DBF"));
    if (change == QLatin1String("recreate")) {
        QVERIFY(other.create(sampleFields()));
    } else if (change != QLatin1String("none")) {
        QVERIFY(other.open());
        if (change == QLatin1String("append"))
            QVERIFY(other.append() && other.setAsString(QStringLiteral("NOME"), QStringLiteral("NOVO")));
        else if (change == QLatin1String("edit"))
            QVERIFY(other.edit() && other.setAsString(QStringLiteral("NOME"), QStringLiteral("OUTRO")));
        else
            QVERIFY(other.deleteRecord());
        QVERIFY(other.post());
        other.close();
    }

    QVERIFY2(kept.openFresh(), qPrintable(kept.lastError()));
    QStringList names;
    for (kept.first(); !kept.eof(); kept.next())
        names << kept.asString(QStringLiteral("NOME"));
    QCOMPARE(names, expected);
    // The generation changes exactly when the file was changed by another table.
    QCOMPARE(kept.generation() == generation, change == QLatin1String("none"));
}

void TstDbfTable::rowLockedByAnotherWriter()
{
    makeSample(2);
    DbfTable a(m_dir->path(), QStringLiteral("T.DBF"));
    DbfTable b(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(a.open());
    QVERIFY(b.open());
    // With a 50 ms timeout, b gives up quickly on the row a is editing.
    b.setLockTimeout(50);
    QVERIFY(a.edit());
    QVERIFY(!b.edit());
    QCOMPARE(b.lastError(), QStringLiteral("Registro em uso por outro usuário"));
    QVERIFY(!b.deleteRecord());
    // Row locks cover one row each, so b can edit row 2 while a holds row 1.
    QVERIFY(b.next()); // another row is free
    QVERIFY(b.edit());
    b.cancel();
    QVERIFY(b.first());
    a.cancel();
    // Once a cancels, its lock on row 1 is released and b can edit that row.
    QVERIFY(b.edit());
}

void TstDbfTable::locateOrAppend_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("filterNum"); // empty: no filter
    QTest::addColumn<QString>("addedByOther"); // appended through a second table first
    // state holds the expected DbfTable::State as an int, or -1 when the call must be refused.
    QTest::addColumn<int>("state"); // -1: refused

    const int edit = int(DbfTable::State::Edit);
    const int insert = int(DbfTable::State::Insert);
    const QStringList nome { QStringLiteral("NOME") };
    const QStringList both { QStringLiteral("NOME"), QStringLiteral("NUM") };
    // Rows R1 (10), R2 (20) and R3 (30, deleted).
    QTest::newRow("found") << nome << QStringList { "R2" } << QString() << QString() << edit;
    // R9 is missing, so a new row is started in Insert.
    QTest::newRow("not found") << nome << QStringList { "R9" } << QString() << QString() << insert;
    // R3 is deleted before t opens, so looking for it starts a new row.
    QTest::newRow("deleted row does not count")
        << nome << QStringList { "R3" } << QString() << QString() << insert;
    QTest::newRow("two columns found") << both << QStringList { "R2", "20" } << QString()
                                       << QString() << edit;
    QTest::newRow("two columns, one differs")
        << both << QStringList { "R1", "20" } << QString() << QString() << insert;
    QTest::newRow("filter shows it") << nome << QStringList { "R2" } << QStringLiteral("20")
                                     << QString() << edit;
    // The filter NUM = 10 hides R2, so the call is refused rather than adding a second R2.
    QTest::newRow("filter hides it") << nome << QStringList { "R2" } << QStringLiteral("10")
                                     << QString() << -1;
    // The R9 row that the other table adds after t opened is found rather than added again.
    QTest::newRow("two tables on the same file")
        << nome << QStringList { "R9" } << QString() << QStringLiteral("R9") << edit;
}

void TstDbfTable::locateOrAppend()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    QFETCH(QString, filterNum);
    QFETCH(QString, addedByOther);
    QFETCH(int, state);

    makeSample(3);
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    DbfTable other(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(other.open());
    // The other table deletes R3, the last row, before t opens.
    QVERIFY(other.last() && other.deleteRecord());
    // The filter is set before open, so it applies from the first read.
    if (!filterNum.isEmpty())
        t.setFilter(QStringLiteral("NUM"), filterNum);
    QVERIFY(t.open());
    if (!addedByOther.isEmpty()) {
        // After t read the file: only a look under the lock finds it.
        QVERIFY(other.append() && other.setAsString(QStringLiteral("NOME"), addedByOther)
            && other.post());
    }
    // The physical row count is taken through a fresh table after all setup writes.
    int rowsBefore = 0;
    {
        DbfTable r(m_dir->path(), QStringLiteral("T.DBF"));
        QVERIFY(r.open());
        rowsBefore = r.physicalCount();
    }

    QFile probe(path(QStringLiteral("T.DBF")));
    QVERIFY(probe.open(QIODevice::ReadWrite));
    // Tries for an exclusive lock on the byte the test names kTableLock; failing to get it means
    // the table is holding it, and on success it is released at once.
    const auto appendsLocked = [&probe] {
        constexpr qint64 kTableLock = 0x7FFFFFFD;
        if (!zx::filelock::tryLock(probe, kTableLock, 1, zx::filelock::Kind::Exclusive))
            return true;
        zx::filelock::unlock(probe, kTableLock, 1);
        return false;
    };

    const bool ok = t.locateOrAppend(fields, values);
    // A refused call leaves Browse, holds no lock and adds no row.
    if (state < 0) {
        QVERIFY(!ok);
        QVERIFY(t.lastError().contains(QStringLiteral("fora do filtro")));
        QCOMPARE(t.state(), DbfTable::State::Browse);
        QVERIFY(!appendsLocked());
        t.close();
        DbfTable r(m_dir->path(), QStringLiteral("T.DBF"));
        QVERIFY(r.open());
        QCOMPARE(r.physicalCount(), rowsBefore);
        return;
    }
    QVERIFY2(ok, qPrintable(t.lastError()));
    QCOMPARE(int(t.state()), state);
    for (int k = 0; k < fields.size(); ++k)
        QCOMPARE(t.asString(fields.at(k)), values.at(k));
    // No other program may add the key between the look and the post of a new row.
    QCOMPARE(appendsLocked(), state == int(DbfTable::State::Insert));
    // A new row must still hold the lock until post, so no other table can add the same key in
    // between; a found row holds none.
    QVERIFY(t.setAsString(QStringLiteral("NUM"), values.size() > 1 ? values.at(1) : "99"));
    QVERIFY(t.post());
    QVERIFY(!appendsLocked());
    // A new row given up lets the others append again.
    QVERIFY(t.locateOrAppend(QStringLiteral("NOME"), QStringLiteral("RX")));
    // An insert for a missing "RX" takes the lock, and cancel releases it without writing the row.
    QVERIFY(appendsLocked());
    t.cancel();
    QVERIFY(!appendsLocked());

    DbfTable r(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(r.open());
    // The file has one row more only when a row was inserted.
    QCOMPARE(r.physicalCount(), rowsBefore + (state == int(DbfTable::State::Insert) ? 1 : 0));
    QList<QPair<QString, QString>> key;
    for (int k = 0; k < fields.size(); ++k)
        key << qMakePair(fields.at(k), values.at(k));
    // Filtering on every key pair must give exactly one row carrying the NUM that was posted.
    r.setFilter(key);
    QCOMPARE(r.recordCount(), 1); // never twice
    QCOMPARE(r.asString(QStringLiteral("NUM")), values.size() > 1 ? values.at(1) : "99");
}

void TstDbfTable::emptyOnlyWhenUnused()
{
    makeSample(3);
    DbfTable reader(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(reader.open());
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    // An open reader on the same file makes emptying report InUse.
    QCOMPARE(t.emptyIfUnused(), DbfTable::EmptyResult::InUse);
    reader.close();

    int seen = -1;
    // The callback sees the table with its 3 rows; returning false keeps them.
    QCOMPARE(t.emptyIfUnused([&seen](DbfTable &tb) {
        seen = tb.recordCount();
        return false;
    }),
        DbfTable::EmptyResult::Kept);
    QCOMPARE(seen, 3);
    QCOMPARE(t.emptyIfUnused(), DbfTable::EmptyResult::Emptied);
    const QByteArray bytes = lstest::readFile(path(QStringLiteral("T.DBF")));
    // An emptied file is just the 97-byte header and the end marker, with a count of zero in bytes
    // 4-7, and the table is left closed.
    QCOMPARE(bytes.size(), 97 + 1);
    QCOMPARE(bytes.mid(4, 4), QByteArray(4, '\0'));
    QCOMPARE(bytes.at(97), char(0x1A));
    QVERIFY(!t.isOpen());
    QVERIFY(t.open());
    QVERIFY(t.isEmpty());
}

void TstDbfTable::independentReaderOpensIt()
{
    const QString dbfdump = QStandardPaths::findExecutable(QStringLiteral("dbfdump"));
    // The check needs the external dbfdump program and is skipped without it.
    if (dbfdump.isEmpty())
        QSKIP("dbfdump (shapelib) is not installed");
    QVERIFY(DbfTable::create(path(QStringLiteral("T.DBF")), sampleFields()));
    DbfTable t(m_dir->path(), QStringLiteral("T.DBF"));
    QVERIFY(t.open());
    for (int i = 1; i <= 2; ++i) {
        QVERIFY(t.append());
        QVERIFY(t.setAsString(QStringLiteral("NOME"), QStringLiteral("Ação%1").arg(i)));
        // 13-digit values fit the 20-digit field; the second row is 1234567890123 * 2 =
        // 2469135780246.
        QVERIFY(t.setAsInteger(QStringLiteral("NUM"), 1234567890123LL * i));
        QVERIFY(t.post());
    }
    t.close();

    QProcess p;
    p.start(dbfdump, { path(QStringLiteral("T.DBF")) });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    QVERIFY2(lines.size() >= 3, lines.join('\n').constData());
    QVERIFY(lines.at(0).contains("NOME") && lines.at(0).contains("NUM"));
    // The NOME text is expected as Windows-1252 bytes at the start of the first data line.
    QVERIFY(lines.at(1).startsWith("A\xE7\xE3o1"));
    QVERIFY(lines.at(1).trimmed().endsWith("1234567890123"));
    QVERIFY(lines.at(2).trimmed().endsWith("2469135780246"));
}

QTEST_GUILESS_MAIN(TstDbfTable)
#include "tst_dbftable.moc"
