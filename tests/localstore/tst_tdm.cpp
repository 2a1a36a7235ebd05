// The data module: creating and upgrading the store, sale numbers, table events and
// the journal housekeeping at close.
#include "helper_dbf.h"

#include "localstore/LocalTables.h"
#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using zx::DbfTable;
using zx::TDM;

class TstTdm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyProgramFolderGetsEveryTable_data();
    void emptyProgramFolderGetsEveryTable();
    void stationStateFromThePlatform();
    void vendaUpgrade_data();
    void vendaUpgrade();
    void otherTablesAreNeverUpgraded();
    void saleNumbers();
    void saleNumbersContinueAfterLosingTheSequence();
    void saleNumbersNeverBelowTheJournal();
    void sequenceFailureStoresNoRow();
    void multiInstiDefaultsToPayroll();
    void stationRowRegisteredOnce();
    void vendaHousekeeping_data();
    void vendaHousekeeping();

private:
    QString dados() const { return m_fp->programFolder() + QStringLiteral("/Dados"); }
    // Appends one sale through the module (SOLIC_VEND from the sequence).
    qint64 appendSale(TDM &dm, const QString &situacao = QStringLiteral("P"));
    // Renders a table's columns as "NAME TypeLength" joined by ", ". For example, a character
    // field MATRI_FUNC of length 30 becomes "MATRI_FUNC C30", so a whole layout can be compared
    // with one string from the data rows.
    static QString layout(const DbfTable &t);

    // Created fresh in init() and deleted in cleanup(), so each test function gets its own fake
    // platform. Every TDM built with the default constructor reads its station state from it.
    zx::FakePlatform *m_fp = nullptr;
};

void TstTdm::init()
{
    m_fp = new zx::FakePlatform;
    m_fp->hostInfo->ipv4 = QStringLiteral("10.1.2.3");
}

void TstTdm::cleanup()
{
    delete m_fp;
}

QString TstTdm::layout(const DbfTable &t)
{
    QStringList cols;
    for (const zx::DbfField &f : t.fields())
        cols << QStringLiteral("%1 %2%3").arg(f.name, QChar::fromLatin1(f.type)).arg(f.length);
    return cols.join(QStringLiteral(", "));
}

// SOLIC_VEND is never set here. The number read back after post() is the one the module assigned
// from the sequence. The function returns -1 as soon as opening, appending, setting a field or
// posting fails, so a caller can tell a refused sale from a numbered one.
qint64 TstTdm::appendSale(TDM &dm, const QString &situacao)
{
    DbfTable &v = dm.CDSVenda;
    if (!v.isOpen() && !v.open())
        return -1;
    if (!v.append() || !v.setAsString(QStringLiteral("SITUA_VEND"), situacao)
        || !v.setAsString(QStringLiteral("CARTA_VEND"), QStringLiteral("0000000123")) || !v.post())
        return -1;
    return v.asInteger(QStringLiteral("SOLIC_VEND"));
}

void TstTdm::emptyProgramFolderGetsEveryTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("columns");

    // Whole-number columns are numeric, 20 wide (a signed 64-bit number).
    QTest::newRow("FUNCIONARIO")
        << "FUNCIONARIO.DBF"
        << "MATRI_FUNC C30, CNPJ_INSTI C30, DESCR_FUNC C80, DEPEN_FUNC C80";
    QTest::newRow("INSTITUICAO") << "INSTITUICAO.DBF"
                                 << "CNPJ_INSTI C30, DESCR_INST C80";
    QTest::newRow("PARAMETRO")
        << "PARAMETRO.DBF"
        << "CNPJ_FORNE C30, DESCR_FORN C80, FANTA_FORN C80, APLIC_ABER C1, APLIC_CONE C1, "
           "LINHA_AVAN N20, QTDE_COPIA N20, VISUA_AUTO C1, ENDER_FORN C200, FONE_FORNE C30, "
           "VERSA_BANC C10";
    QTest::newRow("SEQUENCIAL") << "SEQUENCIAL.DBF"
                                << "TABEL_SEQU C20, ULTIM_SEQU N20";
    QTest::newRow("VENDA") << "VENDA.DBF"
                           << "SOLIC_VEND N20, AUTOR_VEND C30, MATRI_VEND C30, CNPJ_INSTI C30, "
                              "DATA_VENDA C15, HORA_VENDA C15, SITUA_VEND C30, VALOR_VEND C30, "
                              "CARTA_VEND C30, VENCI_VEND C15, FUNCI_VEND C30, PARCE_VEND N20, "
                              "COMD5_VEND C15";
    QTest::newRow("ULT_SOLIC") << "ULT_SOLIC.DBF"
                               << "NUMER_IP C20, CARTAO C15, DATA C15, VALOR C15";
    QTest::newRow("CT_OK") << "CT_OK.DBF"
                           << "NUM_CART C14";
    QTest::newRow("IDENVIAR") << "IDENVIAR.DBF"
                              << "CNPJ C14, CPF C14, OBS C100";
    QTest::newRow("FAT_ALIM") << "FAT_ALIM.DBF"
                              << "CHAVE_FOOD C15, DTHOR_FOOD C40, SITUA_FOOD C10";
    QTest::newRow("ITEM_ALIM") << "ITEM_ALIM.DBF"
                               << "CHAVE_FOOD C15, CPF_ITFOOD C20, DESCR_FUNC C50, VALOR_ITFO C15, "
                                  "CONFI_CART C1";
    QTest::newRow("MULTI_INSTI") << "MULTI_INSTI.DBF"
                                 << "CNPJ_PESSO C14, APELI_PESS C60, FANTA_PESS C60, TIPO_INSTI C1";
}

void TstTdm::emptyProgramFolderGetsEveryTable()
{
    QFETCH(QString, file);
    QFETCH(QString, columns);
    // Starts from no data folder at all, so criaTabelas() has to create the folder as well as the
    // files.
    QDir(dados()).removeRecursively();
    TDM dm;
    QVERIFY2(dm.criaTabelas(), qPrintable(dm.ultimoErro()));
    QCOMPARE(dm.pastaDados(), dados());
    // Eleven is the number of rows in the _data table above: one file per table, and nothing else
    // in the folder.
    QCOMPARE(QDir(dados()).entryList(QDir::Files).size(), 11);

    DbfTable t(dados(), file);
    QCOMPARE(QFileInfo(t.path()).fileName(), file);
    QVERIFY2(t.open(), qPrintable(t.lastError()));
    QCOMPARE(layout(t), columns);
    QCOMPARE(t.physicalCount(), 0);
    // Both header bytes are checked as raw values, so a change to the writer's header shows up
    // here even when the columns still match.
    QCOMPARE(t.header().version, quint8(0x03));
    QCOMPARE(t.header().languageDriver, quint8(0x03));
    t.close();

    // An independent dBase reader sees the same columns.
    const QString dbfdump = QStandardPaths::findExecutable(QStringLiteral("dbfdump"));
    // The cross-check runs only when a dbfdump executable is on the search path; without it the
    // test still passes on the checks above.
    if (!dbfdump.isEmpty()) {
        QProcess p;
        p.start(dbfdump, { QStringLiteral("-h"), t.path() });
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString described = QString::fromLatin1(p.readAllStandardOutput());
        // One "Field " line per column. The column count is the number of commas in the expected
        // layout plus one, so "NUM_CART C14" gives 1 and VENDA's 13-column layout gives 13.
        QCOMPARE(described.count(QStringLiteral("Field ")), columns.count(QLatin1Char(',')) + 1);
        for (const zx::DbfField &f : t.fields())
            QVERIFY2(described.contains(
                         QStringLiteral("Title=`%1', Width=%2,").arg(f.name).arg(f.length)),
                qPrintable(described));
    }
    // The table was closed before the external reader ran, so it is opened again before a row is
    // added.
    QVERIFY(t.open());

    // A second start keeps what is there.
    QVERIFY(t.append());
    QVERIFY(t.post());
    t.close();
    // A second criaTabelas() on an existing folder has to leave the file alone. The single posted
    // row proves the file was not re-created empty.
    QVERIFY(dm.criaTabelas());
    QVERIFY(t.open());
    QCOMPARE(t.physicalCount(), 1);
}

void TstTdm::stationStateFromThePlatform()
{
    TDM dm;
    QCOMPARE(TDM::instance(), &dm);
    QCOMPARE(dm.ipLocal(), QStringLiteral("10.1.2.3"));
    QCOMPARE(dm.programFolder(), m_fp->programFolder());
    // The drive letter is simply the first character of the program folder path.
    QCOMPARE(dm.letraDrive, m_fp->programFolder().at(0));
    QVERIFY(!dm.pastaDados().endsWith(QLatin1Char('/')));
    QCOMPARE(dm.CDSVenda.folder(), dm.pastaDados());
    QCOMPARE(dm.CDSMultiInsti.fileName(), QStringLiteral("MULTI_INSTI.DBF"));
    QCOMPARE(dm.CDSParametBoleto.fileName(), QStringLiteral("PARAMETRO.DBF"));
}

void TstTdm::vendaUpgrade_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("dropColumns");
    QTest::addColumn<QStringList>("extraColumns");
    QTest::addColumn<bool>("rowsKept");

    QTest::newRow("older layout without COMD5_VEND")
        << "VENDA.DBF" << QStringList { "COMD5_VEND" } << QStringList {} << false;
    QTest::newRow("only FUNCI_VEND missing")
        << "VENDA.DBF" << QStringList { "FUNCI_VEND" } << QStringList {} << false;
    QTest::newRow("current layout") << "VENDA.DBF" << QStringList {} << QStringList {} << true;
    QTest::newRow("current layout plus a column")
        << "VENDA.DBF" << QStringList {} << QStringList { "EXTRA" } << true;
    QTest::newRow("current layout, lower-case name")
        << "venda.dbf" << QStringList {} << QStringList {} << true;
    QTest::newRow("older layout, mixed-case name")
        << "Venda.Dbf" << QStringList { "COMD5_VEND" } << QStringList {} << false;
}

void TstTdm::vendaUpgrade()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, dropColumns);
    QFETCH(QStringList, extraColumns);
    QFETCH(bool, rowsKept);

    QVERIFY(QDir().mkpath(dados()));
    QList<lstest::Col> cols;
    // Builds VENDA from the module's own field list minus the dropped names. Large-integer fields
    // become numeric 'N' and the rest 'C'; a width of 0 falls back to 20, the width whole-number
    // columns get.
    for (const zx::TTQBField &c : zx::localtables::venda().campos)
        if (!dropColumns.contains(c.nome))
            cols << lstest::Col { c.nome, c.tipo == zx::TFieldType::ftLargeint ? 'N' : 'C',
                c.tamanho ? c.tamanho : 20 };
    for (const QString &c : extraColumns)
        cols << lstest::Col { c, 'C', 5 };
    // The one row fills only the first two columns, SOLIC_VEND = 7 and AUTOR_VEND = 123. That is
    // enough to tell a kept file from a re-created empty one.
    QList<QStringList> rows { QStringList { QStringLiteral("7"), QStringLiteral("123") } };
    lstest::writeFile(dados() + QLatin1Char('/') + fileName, lstest::dbfBytes(cols, rows));

    TDM dm;
    QVERIFY2(dm.criaTabelas(), qPrintable(dm.ultimoErro()));
    // After an upgrade exactly one VENDA file must be left, whatever the case of the old name, so
    // a re-created table never sits beside the old file.
    QCOMPARE(lstest::countCaseVariants(dados(), QStringLiteral("VENDA.DBF")), 1);
    DbfTable v(dados(), QStringLiteral("VENDA.DBF"));
    QVERIFY(v.open());
    // A missing column means the table is rebuilt and its rows are lost. A complete layout, even
    // with an extra column, is kept with its row.
    QCOMPARE(v.physicalCount(), rowsKept ? 1 : 0);
    for (const zx::TTQBField &c : zx::localtables::venda().campos)
        QVERIFY2(v.hasField(c.nome), qPrintable(c.nome));
    // A table that is re-created gets the name new files get.
    QCOMPARE(QFileInfo(v.path()).fileName(), rowsKept ? fileName : QStringLiteral("VENDA.DBF"));
}

void TstTdm::otherTablesAreNeverUpgraded()
{
    QVERIFY(QDir().mkpath(dados()));
    // CT_OK is written with an unrelated single column OUTRO. criaTabelas() must keep both that
    // column and its row, because only VENDA is checked against its layout.
    lstest::writeFile(dados() + QStringLiteral("/CT_OK.DBF"),
        lstest::dbfBytes(
            { { QStringLiteral("OUTRO"), 'C', 3 } }, { QStringList { QStringLiteral("abc") } }));
    TDM dm;
    QVERIFY(dm.criaTabelas());
    DbfTable t(dados(), QStringLiteral("CT_OK.DBF"));
    QVERIFY(t.open());
    QCOMPARE(t.fieldNames(), QStringList { QStringLiteral("OUTRO") });
    QCOMPARE(t.physicalCount(), 1);
}

void TstTdm::saleNumbers()
{
    TDM dm;
    QVERIFY(dm.criaTabelas());
    QCOMPARE(appendSale(dm), qint64(1));
    QCOMPARE(appendSale(dm), qint64(2));

    // Editing keeps the number.
    QVERIFY(dm.CDSVenda.first());
    QVERIFY(dm.CDSVenda.edit());
    QVERIFY(dm.CDSVenda.setAsString(QStringLiteral("SITUA_VEND"), QStringLiteral("A")));
    QVERIFY(dm.CDSVenda.post());
    QCOMPARE(dm.CDSVenda.asInteger(QStringLiteral("SOLIC_VEND")), qint64(1));
    dm.CDSVenda.close();

    // Deleting VENDA.DBF does not restart the numbering.
    QVERIFY(QFile::remove(dados() + QStringLiteral("/VENDA.DBF")));
    QVERIFY(dm.criaTabelas());
    QCOMPARE(appendSale(dm), qint64(3));
    dm.CDSVenda.close();
    DbfTable s(dados(), QStringLiteral("SEQUENCIAL.DBF"));
    QVERIFY(s.open());
    // The sequence keeps one row per table name, here VENDA with ULTIM_SEQU at the last number
    // handed out.
    QCOMPARE(s.recordCount(), 1);
    QCOMPARE(s.asString(QStringLiteral("TABEL_SEQU")), QStringLiteral("VENDA"));
    QCOMPARE(s.asInteger(QStringLiteral("ULTIM_SEQU")), qint64(3));
    QVERIFY(m_fp->dialogs->messages.isEmpty());
}

void TstTdm::saleNumbersContinueAfterLosingTheSequence()
{
    TDM dm;
    QVERIFY(dm.criaTabelas());
    for (int i = 0; i < 3; ++i)
        appendSale(dm);
    dm.CDSVenda.close();
    // With the sequence file gone, numbering resumes after the journal's highest SOLIC_VEND. Three
    // sales were stored, so the next number is 4.
    QVERIFY(QFile::remove(dados() + QStringLiteral("/SEQUENCIAL.DBF")));
    QVERIFY(dm.criaTabelas());
    QCOMPARE(dm.proximoSequencial(), qint64(4));
}

// The sequence row is written without a flush; a power cut may take it back behind the
// journal, whose rows are flushed. Numbers still never repeat.
void TstTdm::saleNumbersNeverBelowTheJournal()
{
    TDM dm;
    QVERIFY(dm.criaTabelas());
    for (int i = 0; i < 3; ++i)
        appendSale(dm);
    {
        DbfTable s(dados(), QStringLiteral("SEQUENCIAL.DBF"));
        QVERIFY(s.open());
        QVERIFY(s.first() && s.edit());
        // Sets the sequence back to 1 while the journal already holds 1 to 3. The next sale still
        // gets 4 and the following number 5, so no number is ever handed out twice.
        QVERIFY(s.setAsInteger(QStringLiteral("ULTIM_SEQU"), 1));
        QVERIFY(s.post());
    }
    QCOMPARE(appendSale(dm), qint64(4));
    QCOMPARE(dm.proximoSequencial(), qint64(5));
}

void TstTdm::sequenceFailureStoresNoRow()
{
    TDM dm;
    QVERIFY(dm.criaTabelas());
    // Overwrites the sequence file with a few bytes that cannot be read as a table, so the next
    // number cannot be drawn.
    lstest::writeFile(dados() + QStringLiteral("/SEQUENCIAL.DBF"), QByteArray("lixo"));
    QStringList motivos;
    dm.onSequenceError = [&motivos](const QString &motivo) { motivos << motivo; };
    // On failure the next number is 0. The reason goes once to onSequenceError, carries the same
    // text as ultimoErro(), and no dialog is raised through the platform.
    QCOMPARE(dm.proximoSequencial(), qint64(0));
    // Told to the owner, never shown from here.
    QCOMPARE(motivos.size(), 1);
    QVERIFY(!motivos.at(0).isEmpty());
    QCOMPARE(motivos.at(0), dm.ultimoErro());
    QVERIFY(m_fp->dialogs->messages.isEmpty());

    // A sale without a number of its own is not journalled.
    QCOMPARE(appendSale(dm), qint64(-1));
    dm.CDSVenda.cancel();
    dm.CDSVenda.close();
    DbfTable v(dados(), QStringLiteral("VENDA.DBF"));
    QVERIFY(v.open());
    QCOMPARE(v.physicalCount(), 0);
}

void TstTdm::multiInstiDefaultsToPayroll()
{
    TDM dm;
    QVERIFY(dm.criaTabelas());
    DbfTable &m = dm.CDSMultiInsti;
    QVERIFY(m.open());
    // The first row never sets TIPO_INSTI, while the second sets it to "4". After reopening, the
    // first row reads "2", so a blank type is stored as "2" and an explicit one is kept.
    QVERIFY(m.append());
    QVERIFY(m.setAsString(QStringLiteral("CNPJ_PESSO"), QStringLiteral("11222333000181")));
    QVERIFY(m.post());
    QVERIFY(m.append());
    QVERIFY(m.setAsString(QStringLiteral("TIPO_INSTI"), QStringLiteral("4")));
    QVERIFY(m.post());
    m.close();
    QVERIFY(m.open());
    QCOMPARE(m.asString(QStringLiteral("TIPO_INSTI")), QStringLiteral("2"));
    QVERIFY(m.next());
    QCOMPARE(m.asString(QStringLiteral("TIPO_INSTI")), QStringLiteral("4"));
}

void TstTdm::stationRowRegisteredOnce()
{
    TDM dm;
    QVERIFY(dm.criaTabelas());
    QVERIFY(dm.registraEstacao());
    // Registering the same station twice must not add a second row.
    QVERIFY(dm.registraEstacao());
    // This module is built with an explicit folder and address instead of the platform's address,
    // standing for another station sharing the same data folder.
    TDM other(m_fp->programFolder(), QStringLiteral("10.9.9.9"));
    QVERIFY(other.registraEstacao());
    DbfTable u(dados(), QStringLiteral("ULT_SOLIC.DBF"));
    QVERIFY(u.open());
    QStringList ips;
    for (u.first(); !u.eof(); u.next())
        ips << u.asString(QStringLiteral("NUMER_IP"));
    // One row per address, in the order the stations registered.
    QCOMPARE(ips, (QStringList { QStringLiteral("10.1.2.3"), QStringLiteral("10.9.9.9") }));
}

void TstTdm::vendaHousekeeping_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pendingAt"); // -1: none
    QTest::addColumn<bool>("heldOpen");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("rowsAfter");

    QTest::newRow("999 rows") << 999 << -1 << false << int(TDM::LimpezaVenda::NaoCheia) << 999;
    QTest::newRow("1000 rows, none pending")
        << 1000 << -1 << false << int(TDM::LimpezaVenda::Limpa) << 0;
    QTest::newRow("1000 rows, last one pending")
        << 1000 << 999 << false << int(TDM::LimpezaVenda::ComPendente) << 1000;
    QTest::newRow("1000 rows, open at another station")
        << 1000 << -1 << true << int(TDM::LimpezaVenda::EmUso) << 1000;
}

void TstTdm::vendaHousekeeping()
{
    QFETCH(int, rows);
    QFETCH(int, pendingAt);
    QFETCH(bool, heldOpen);
    QFETCH(int, result);
    QFETCH(int, rowsAfter);

    TDM dm;
    QVERIFY(dm.criaTabelas());
    QList<lstest::Col> cols;
    for (const zx::TTQBField &c : zx::localtables::venda().campos)
        cols << lstest::Col { c.nome, c.tipo == zx::TFieldType::ftLargeint ? 'N' : 'C',
            c.tamanho ? c.tamanho : 20 };
    QList<QStringList> data;
    // Each row gets SOLIC_VEND i+1, AUTOR_VEND 5000+i, two empty columns, a fixed date and time,
    // and SITUA_VEND "A". Only the row at pendingAt gets "P".
    for (int i = 0; i < rows; ++i)
        data << QStringList { QString::number(i + 1), QString::number(5000 + i), QString(),
            QString(), QStringLiteral("11/12/2026"), QStringLiteral("10:00:00"),
            i == pendingAt ? QStringLiteral("P") : QStringLiteral("A") };
    lstest::writeFile(dados() + QStringLiteral("/VENDA.DBF"), lstest::dbfBytes(cols, data));

    // Stands for another station holding VENDA.DBF open. With 1000 rows this gives EmUso, and the
    // rows are left as they are.
    DbfTable elsewhere(dados(), QStringLiteral("VENDA.DBF"));
    if (heldOpen)
        QVERIFY(elsewhere.open());
    QVERIFY(dm.CDSVenda.open()); // the module's own table is closed first
    // 999 rows count as not full. At 1000 rows the journal is emptied only when no row is "P" and
    // no one else holds the file; otherwise all 1000 rows stay.
    QCOMPARE(int(dm.limpaVendaCheia()), result);
    QVERIFY(!dm.CDSVenda.isOpen());
    elsewhere.close();

    DbfTable v(dados(), QStringLiteral("VENDA.DBF"));
    QVERIFY(v.open());
    QCOMPARE(v.physicalCount(), rowsAfter);
    v.close();
    // In every case the module's table is left closed and can take a numbered sale straight away,
    // including right after the journal was emptied.
    QVERIFY(appendSale(dm) > 0); // the journal takes sales again at once
}

QTEST_GUILESS_MAIN(TstTdm)
#include "tst_tdm.moc"
