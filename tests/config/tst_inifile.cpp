/*
 * Exercises IniFile on real files in a temporary folder. Each test writes raw bytes with writeAll,
 * drives an IniFile on that path, and then checks either what it reads or the exact bytes readAll
 * finds afterwards. Together the tests pin down case-insensitive section and key lookup, and
 * in-place updates that keep comments, spelling and unknown lines. They also cover CRLF output,
 * Windows-1252 values, refusal of line breaks and NUL, first-occurrence rules and integer parsing
 * with a default. Finally they check that the file is read again on every call unless a reading is
 * held. init deletes kv.ini before every test, so no test sees another's file.
 */
#include "config/IniFile.h"
#include "helper_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using zx::IniFile;

namespace {
using configtest::readAll;
using configtest::writeAll;
} // namespace

class TstIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Every file lives in the one QTemporaryDir, which lasts for the whole run; the name defaults
    // to kv.ini.
    QString path(const QString &name = QStringLiteral("kv.ini")) { return m_dir.filePath(name); }

private slots:
    // Runs before every test but removes only kv.ini, so a file with any other name is left for
    // the test that makes it to remove.
    void init() { QFile::remove(path()); }

    void namesMatchWhateverTheirCase()
    {
        // A lower-case section and a mixed-case key, plus a second section holding the same key in
        // other case, so a match has to stay within its own section.
        writeAll(path(), "[sistema]\r\nPorta=LPT2\r\n[Outra]\r\nporta=X\r\n");
        IniFile ini(path());
        QCOMPARE(ini.readString("SISTEMA", "PORTA"), QStringLiteral("LPT2"));
        QVERIFY(ini.valueExists("SiStEmA", "pOrTa"));
        QVERIFY(ini.writeString("SISTEMA", "PORTA", "LPT3"));
        // The existing section and key are updated in place, keeping their spelling.
        QCOMPARE(readAll(path()), QByteArray("[sistema]\r\nPorta=LPT3\r\n[Outra]\r\nporta=X\r\n"));
    }

    void commentsAndUnknownLinesKept()
    {
        // Mixes a leading comment, blanks around '=' and the value, a comment inside the section,
        // a blank line and a line without '=' to check that all of them survive a rewrite.
        writeAll(path(),
            "; station file\n[SISTEMA]\nPORTA = LPT1 \n; printer\nEXTRA=1\n\n"
            "[OUTRA]\nX=y\nsem igual\n");
        IniFile ini(path());
        // The blanks around LPT1 are not part of the value read.
        QCOMPARE(ini.readString("SISTEMA", "PORTA"), QStringLiteral("LPT1"));
        QVERIFY(ini.writeString("SISTEMA", "QTDCOP", "3")); // new key: end of its section
        QVERIFY(ini.writeString("NOVA", "A", "b")); // new section: end of file
        QVERIFY(ini.writeString("SISTEMA", "EXTRA", "2")); // changed key: same place
        // Every line comes back with CRLF although the input used LF, and the new key lands after
        // EXTRA but before the blank line that closes the section.
        QCOMPARE(readAll(path()),
            QByteArray("; station file\r\n[SISTEMA]\r\nPORTA = LPT1 \r\n; printer\r\n"
                       "EXTRA=2\r\nQTDCOP=3\r\n\r\n[OUTRA]\r\nX=y\r\nsem igual\r\n"
                       "[NOVA]\r\nA=b\r\n"));
        // keys returns the keys in file order with new ones last, and the section name matches
        // regardless of case.
        QCOMPARE(ini.keys("sistema"), QStringList({ "PORTA", "EXTRA", "QTDCOP" }));
    }

    void unchangedValueLeavesFileUntouched()
    {
        const QByteArray original("[SISTEMA]\nPORTA = LPT1\nTIPO=0\n"); // LF ends, blanks
        writeAll(path(), original);
        // The modification time is set three days back so that any rewrite, even with identical
        // bytes, would show up as a changed time in the final comparison.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        IniFile ini(path());
        // The same value under differently cased names must succeed without touching the file.
        QVERIFY(ini.writeString("sistema", "porta", "LPT1"));
        // gravaSeMudou returns true when nothing needed writing, not only after a write.
        QVERIFY(zx::gravaSeMudou(ini, "SISTEMA", "TIPO", "0"));
        // A missing key counts as empty: an empty value creates nothing.
        QVERIFY(zx::gravaSeMudou(ini, "SISTEMA", "PROXY_SERV", ""));
        QVERIFY(zx::gravaSeMudou(ini, "NOVA", "X", ""));
        // Both the bytes, still LF-ended, and the old modification time show that no write
        // happened.
        QCOMPARE(readAll(path()), original);
        QCOMPARE(QFileInfo(path()).lastModified().toUTC(), old);

        // Without a file, an empty value creates no file either.
        IniFile none(path("nada.ini"));
        QVERIFY(zx::gravaSeMudou(none, "SISTEMA", "PORTA", ""));
        QVERIFY(!QFile::exists(path("nada.ini")));

        // A real change rewrites the whole file: every line gets CRLF, but the blanks in 'PORTA =
        // LPT1' stay as they were.
        QVERIFY(zx::gravaSeMudou(ini, "SISTEMA", "TIPO", "1"));
        QCOMPARE(readAll(path()), QByteArray("[SISTEMA]\r\nPORTA = LPT1\r\nTIPO=1\r\n"));
    }

    void valuesAreRawWindows1252()
    {
        // Raw single-byte text, not UTF-8, ending in a byte that has no Windows-1252 character.
        writeAll(path(), "[CONFIG]\r\nNOME=A\xC7\xC3O \x80\x81\r\n");
        IniFile ini(path());
        // That last byte comes back as the code point of the same number, so each byte read maps
        // to exactly one character.
        QCOMPARE(ini.readString("CONFIG", "NOME"), QStringLiteral("AÇÃO €") + QChar(0x81));
        // Writing goes the other way: each accented character becomes one byte, not a UTF-8 pair.
        QVERIFY(ini.writeString("CONFIG", "RUA", QStringLiteral("São João")));
        QVERIFY(readAll(path()).endsWith("RUA=S\xE3o Jo\xE3o\r\n"));
    }

    void valuesSurviveBlanksAndQuotes_data()
    {
        // Each row is a value that a reader which trims, unquotes or splits on '=' or ';' would
        // change.
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("LPT1");
        QTest::newRow("leading blank") << QStringLiteral(" x");
        QTest::newRow("trailing tab") << QStringLiteral("x\t");
        QTest::newRow("quoted") << QStringLiteral("\"x\"");
        QTest::newRow("single quoted") << QStringLiteral("'x'");
        QTest::newRow("one quote") << QStringLiteral("\"");
        QTest::newRow("equals and semicolon") << QStringLiteral(";a=b[c]");
        QTest::newRow("blank only") << QStringLiteral(" ");
        // A null QString must read back as empty rather than as the non-empty default, because the
        // key exists.
        QTest::newRow("empty") << QString();
    }
    void valuesSurviveBlanksAndQuotes()
    {
        QFETCH(QString, value);
        // init removed the file, so the first write creates it.
        IniFile ini(path());
        QVERIFY(ini.writeString("S", "K", value));
        // A second key written after K checks that K's value ends at its own line.
        QVERIFY(ini.writeString("S", "OUTRA", "1"));
        // The default 'padrão' would come back if an empty or blank-only value were lost.
        QCOMPARE(ini.readString("S", "K", "padrão"), value);
    }

    void hostileValuesRefusedAndFileKept_data()
    {
        QTest::addColumn<QString>("value");
        // Without refusal, the line break would put a second line B=2 into the section.
        QTest::newRow("LF") << QStringLiteral("a\nB=2");
        QTest::newRow("CR") << QStringLiteral("a\rb");
        QTest::newRow("NUL") << (QStringLiteral("a") + QChar(u'\0'));
    }
    void hostileValuesRefusedAndFileKept()
    {
        QFETCH(QString, value);
        writeAll(path(), "[S]\r\nK=1\r\n");
        IniFile ini(path());
        // Refusal returns false, sets an error text and leaves the old bytes in place.
        QVERIFY(!ini.writeString("S", "K", value));
        QVERIFY(!ini.errorString().isEmpty());
        QCOMPARE(readAll(path()), QByteArray("[S]\r\nK=1\r\n"));
    }

    void firstOccurrenceWins()
    {
        // K before any section, K and k twice in [S], and a second [s] holding K and L.
        writeAll(path(), "K=fora\r\n[S]\r\nK=1\r\nk=2\r\n[s]\r\nK=3\r\nL=4\r\n");
        IniFile ini(path());
        // The first K of the first [S] wins over k=2 and over the later section.
        QCOMPARE(ini.readString("S", "K"), QStringLiteral("1"));
        // Keys before the first section belong to none; only the first [S] counts.
        QVERIFY(!ini.valueExists("S", "L"));
        // Several keys read at once follow the same rules, one text per key asked.
        QCOMPARE(ini.readStrings("s", { "k", "L", "K" }), (QStringList { "1", "", "1" }));
        // An unknown section still gives one entry per key asked, each empty.
        QCOMPARE(ini.readStrings("NADA", { "K" }), QStringList { "" });
        // Only the first matching line is rewritten; the duplicates stay as they are.
        QVERIFY(ini.writeString("S", "K", "9"));
        QCOMPARE(
            readAll(path()), QByteArray("K=fora\r\n[S]\r\nK=9\r\nk=2\r\n[s]\r\nK=3\r\nL=4\r\n"));
    }

    void numbers_data()
    {
        // stored is written raw after 'N='; expected is what readInteger returns with 7 as the
        // default.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("45") << 45;
        QTest::newRow("blanks") << QByteArray("  45  ") << 45;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        // Anything that is not wholly an int falls back to the default: trailing letters, a comma
        // decimal, empty text, or a number beyond int range. Blanks around the digits alone are
        // accepted.
        QTest::newRow("letters") << QByteArray("4x") << 7;
        QTest::newRow("empty") << QByteArray("") << 7;
        QTest::newRow("decimal") << QByteArray("4,5") << 7;
        QTest::newRow("too big") << QByteArray("99999999999") << 7;
    }
    void numbers()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        writeAll(path(), "[S]\r\nN=" + stored + "\r\n");
        // A fresh IniFile for each row, so nothing carries over between rows.
        QCOMPARE(IniFile(path()).readInteger("S", "N", 7), expected);
    }

    void everyCallSeesOtherWriters()
    {
        // Two objects on one path, starting with no file: each must see the other's write, so
        // neither may keep a stale copy.
        IniFile a(path());
        IniFile b(path());
        QVERIFY(a.writeString("S", "A", "1"));
        QVERIFY(b.writeString("S", "B", "2"));
        QCOMPARE(a.readString("S", "B"), QStringLiteral("2"));
        QCOMPARE(readAll(path()), QByteArray("[S]\r\nA=1\r\nB=2\r\n"));
    }

    // Another program rewrites the file in place, to the same size, at once, or putting
    // its modification time back as a copy does: a reading kept from before must not
    // hide it.
    void sameSizeRewriteSeen_data()
    {
        QTest::addColumn<bool>("oldTime");
        QTest::newRow("right after") << false;
        QTest::newRow("modification time kept from long ago") << true;
    }
    void sameSizeRewriteSeen()
    {
        QFETCH(bool, oldTime);
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
        // Opens ReadWrite without truncating; both contents have the same length, so the file size
        // never changes.
        const auto write = [&](const QByteArray &bytes) {
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write(bytes), bytes.size());
            // With oldTime the modification time goes an hour back, so a check on time and size
            // would not notice the rewrite.
            if (oldTime)
                QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        };
        write("[S]\r\nA=1\r\n");
        IniFile ini(path());
        QCOMPARE(ini.readString("S", "A"), QStringLiteral("1"));
        // Same size, with the time unchanged or older, yet the next read must still return 2.
        write("[S]\r\nA=2\r\n");
        QCOMPARE(ini.readString("S", "A"), QStringLiteral("2"));
        QCOMPARE(IniFile(path()).readString("S", "A"), QStringLiteral("2"));
    }

    // A held reading serves many reads from one reading of the file, follows what the
    // object itself writes, and sees other writers again once released.
    void heldReadingFollowsOwnWrites()
    {
        writeAll(path(), "[S]\r\nA=1\r\n");
        IniFile a(path());
        // While held, reads are served from a kept reading instead of the file.
        a.holdReading(true);
        QCOMPARE(a.readString("S", "A"), QStringLiteral("1"));
        // This outside rewrite is not seen while the reading is held.
        writeAll(path(), "[S]\r\nA=outro\r\n");
        QCOMPARE(a.readString("S", "A"), QStringLiteral("1"));
        // The object's own write goes to both the file and the kept reading. It is based on the
        // kept A=1, not on the outside A=outro, as the file bytes then show.
        QVERIFY(a.writeString("S", "B", "2"));
        QCOMPARE(a.readStrings("S", { "A", "B" }), (QStringList { "1", "2" }));
        QCOMPARE(readAll(path()), QByteArray("[S]\r\nA=1\r\nB=2\r\n"));
        writeAll(path(), "[S]\r\nA=3\r\n");
        // Releasing drops the kept reading, so the next read sees A=3 and no B.
        a.holdReading(false);
        QCOMPARE(a.readString("S", "A"), QStringLiteral("3"));
        QCOMPARE(a.readString("S", "B"), QString());
    }

    void nameFoundWhateverItsCase()
    {
        writeAll(path("KV.INI"), "[SISTEMA]\r\nPORTA=LPT2\r\n");
        // Returns the existing file's own spelling when a name matches regardless of case, and
        // otherwise the path unchanged.
        QCOMPARE(IniFile::findIgnoringCase(path("kv.ini")), path("KV.INI"));
        QCOMPARE(IniFile::findIgnoringCase(path("outro.ini")), path("outro.ini"));
        // Removed here because init only deletes kv.ini.
        QFile::remove(path("KV.INI"));
    }
};

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
