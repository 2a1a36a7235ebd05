// The maintenance form of MULTI_INSTI: rows inserted, edited and deleted with the
// navigator are in the .dbf (read back by the table and by dbfdump); the CNPJ field
// takes digits only; cancel puts the row back; a type "4" row selects no item.
#include "institution/TfrmMultiInsti.h"

#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

using namespace zx;

namespace {

// Every visible row of the file: CNPJ|short name|name|type.
QStringList rows(TDM &dm)
{
    DbfTable t(dm.pastaDados(), QStringLiteral("MULTI_INSTI.DBF"));
    QStringList out;
    if (!t.open())
        return {t.lastError()};
    for (t.first(); !t.eof(); t.next())
        out << QStringList{t.asString("CNPJ_PESSO"), t.asString("APELI_PESS"), t.asString("FANTA_PESS"),
                           t.asString("TIPO_INSTI")}
                   .join('|');
    return out;
}

} // namespace

class TstMultiInsti : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fp;
    std::unique_ptr<TDM> dm;

    template <typename T> T *w(QWidget *f, const char *name) { return f->findChild<T *>(QLatin1String(name)); }

private slots:
    void init()
    {
        fp = std::make_unique<FakePlatform>();
        dm = std::make_unique<TDM>();
        QVERIFY(dm->criaTabelas());
    }
    void cleanup()
    {
        dm.reset();
        fp.reset();
    }

    void insertEditDelete()
    {
        // One row the start-up choice stored with type "4".
        DbfTable &t = dm->CDSMultiInsti;
        QVERIFY(t.open());
        QVERIFY(t.append() && t.setAsString("CNPJ_PESSO", "33444555000100") && t.setAsString("APELI_PESS", "FIEL")
                && t.setAsString("FANTA_PESS", "POSTO ESTRELA") && t.setAsString("TIPO_INSTI", "4") && t.post());
        t.close();

        TfrmMultiInsti f(*dm);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto *grade = w<QTableWidget>(&f, "ListaInsti");
        QCOMPARE(grade->rowCount(), 1);
        QCOMPARE(w<QLineEdit>(&f, "DBEdit3")->text(), QStringLiteral("POSTO ESTRELA"));
        QCOMPARE(f.findChild<QButtonGroup *>()->checkedId(), -1);
        QVERIFY(!w<QPushButton>(&f, "nbPost")->isEnabled());

        // Insert: type "2" preselected; letters in the CNPJ are dropped.
        w<QPushButton>(&f, "nbInsert")->click();
        QCOMPARE(f.findChild<QButtonGroup *>()->checkedId(), 0);
        QTest::keyClicks(w<QLineEdit>(&f, "DBEdit1"), "6081a5427.000170");
        QCOMPARE(w<QLineEdit>(&f, "DBEdit1")->text(), QStringLiteral("60815427000170"));
        QTest::keyClicks(w<QLineEdit>(&f, "DBEdit2"), "MATRIZ");
        QTest::keyClicks(w<QLineEdit>(&f, "DBEdit3"), "METALURGICA HORIZONTE");
        w<QRadioButton>(&f, "DBRadioGroup1_1")->click();
        w<QPushButton>(&f, "nbPost")->click();
        QVERIFY2(fp->dialogs->messages.isEmpty(), qPrintable(fp->dialogs->texts().join('|')));
        QCOMPARE(rows(*dm), (QStringList{"33444555000100|FIEL|POSTO ESTRELA|4",
                                         "60815427000170|MATRIZ|METALURGICA HORIZONTE|3"}));
        QCOMPARE(grade->rowCount(), 2);
        QCOMPARE(grade->currentRow(), 1);

        // Edit the first row; cancel first puts the text back.
        grade->setCurrentCell(0, 1);
        QCOMPARE(w<QLineEdit>(&f, "DBEdit2")->text(), QStringLiteral("FIEL"));
        QTest::keyClicks(w<QLineEdit>(&f, "DBEdit2"), " X");
        QVERIFY(w<QPushButton>(&f, "nbCancel")->isEnabled());
        w<QPushButton>(&f, "nbCancel")->click();
        QCOMPARE(w<QLineEdit>(&f, "DBEdit2")->text(), QStringLiteral("FIEL"));
        QTest::keyClicks(w<QLineEdit>(&f, "DBEdit2"), " CENTRO");
        w<QRadioButton>(&f, "DBRadioGroup1_0")->click();
        w<QPushButton>(&f, "nbPost")->click();
        QCOMPARE(rows(*dm).first(), QStringLiteral("33444555000100|FIEL CENTRO|POSTO ESTRELA|2"));

        // Moving to another row while editing stores the edit, as the table does.
        QTest::keyClicks(w<QLineEdit>(&f, "DBEdit3"), " 2");
        grade->setCurrentCell(1, 0);
        QCOMPARE(rows(*dm).first(), QStringLiteral("33444555000100|FIEL CENTRO|POSTO ESTRELA 2|2"));

        // Delete asks; No keeps, Yes marks the row deleted.
        fp->dialogs->answers.push_back(MsgButton::No);
        w<QPushButton>(&f, "nbDelete")->click();
        QCOMPARE(rows(*dm).size(), 2);
        fp->dialogs->answers.push_back(MsgButton::Yes);
        w<QPushButton>(&f, "nbDelete")->click();
        QCOMPARE(rows(*dm), QStringList{"33444555000100|FIEL CENTRO|POSTO ESTRELA 2|2"});
        QCOMPARE(grade->rowCount(), 1);
        f.accept();
        QVERIFY(!dm->CDSMultiInsti.isOpen());

        // An independent dBase reader sees the stored row and the deleted one marked.
        const QString dbfdump = QStandardPaths::findExecutable(QStringLiteral("dbfdump"));
        if (dbfdump.isEmpty())
            QSKIP("dbfdump not installed");
        QProcess p;
        p.start(dbfdump, {DbfTable(dm->pastaDados(), "MULTI_INSTI.DBF").path()});
        QVERIFY(p.waitForFinished(10000));
        QStringList lines;
        for (const QString &l : QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            lines << l.simplified();
        QCOMPARE(lines.mid(1), (QStringList{"33444555000100 FIEL CENTRO POSTO ESTRELA 2 2",
                                            "60815427000170 MATRIZ METALURGICA HORIZONTE 3 (DELETED)"}));
    }

    // The public way in: a modal run through the dialogs seam.
    void opensModally()
    {
        int linhas = -1;
        fp->dialogs->formHandlers.push_back([&](QDialog &d) {
            d.show();
            linhas = d.findChild<QTableWidget *>("ListaInsti")->rowCount();
            return int(QDialog::Rejected);
        });
        QCOMPARE(TfrmMultiInsti::abre(*dm), int(QDialog::Rejected));
        QCOMPARE(fp->dialogs->modalForms, QStringList{"frmMultiInsti"});
        QCOMPARE(linhas, 0);
    }
};

QTEST_MAIN(TstMultiInsti)
#include "tst_multiinsti.moc"
