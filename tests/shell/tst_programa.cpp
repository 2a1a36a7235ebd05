// The program entry: one program per desktop, the hand-over to the updater, the
// command line the window receives.
#include "TestSupport.h"

#include "localstore/TDM.h"
#include "platform/fakes/FakePlatform.h"
#include "shell/ProgramHelp.h"
#include "shell/Programa.h"
#include "shell/TFrmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace zx;

namespace {
// Used both as the first word of each command line and as inicia's second argument.
const QString kPath = QStringLiteral("/opt/zentrix/zentrix");

// Counts the top-level windows that are a TFrmPrincipal, which shows whether inicia built the main
// window.
int mainWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<TFrmPrincipal *>(w) != nullptr;
    return n;
}

// Creates the file, or empties it if it exists; a failing QVERIFY leaves only this helper.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

class TstPrograma : public QObject {
    Q_OBJECT
private slots:
    // The first start builds the window and registers it with the single-instance check. A second
    // start on the same desktop only warns and asks the first window to come forward.
    void secondStartRaisesTheFirst()
    {
        FakePlatform fp;
        Programa first;
        QVERIFY(first.inicia({ kPath }, kPath));
        QVERIFY(first.janela());
        QCOMPARE(first.janela()->windowTitle(), QStringLiteral("ZENTrix (Versão: 3.0.1.6)"));
        QCOMPARE(fp.singleInstance->window, first.janela());

        fp.singleInstance->firstInstance = false; // the desktop now has a running program
        Programa second;
        // A refused start returns false and builds neither the window nor dm.
        QVERIFY(!second.inicia({ kPath }, kPath));
        QVERIFY(!second.janela());
        QVERIFY(!second.dm());
        // One warning, with an OK button only.
        QCOMPARE(fp.dialogs->texts(), QStringList { "O Aplicativo Zentrix já esta aberto!!!" });
        QCOMPARE(fp.dialogs->messages.at(0).caption, QStringLiteral("TQB Soluções"));
        QCOMPARE(fp.dialogs->messages.at(0).icon, MsgIcon::Warning);
        QCOMPARE(fp.dialogs->messages.at(0).buttons, MsgButtons(MsgButton::Ok));
        // One raise request for the first window, and still only one main window.
        QCOMPARE(fp.singleInstance->raiseRequests, 1);
        QCOMPARE(mainWindows(), 1);
    }

    void instanceKeyNamesWindowAndUser()
    {
        // Called with "0", display ":1" and runtime folder "/run/user/0"; the key is a path inside
        // that folder and contains the version.
        const QString key = Programa::chaveInstancia("0", ":1", "/run/user/0");
        QVERIFY2(key.startsWith("/run/user/0/TFrmPrincipal-ZENTrix"), qPrintable(key));
        QVERIFY(key.contains("3.0.1.6"));
        // The file name after the last slash keeps only letters, digits, '.', '-' and '_', so the
        // display's colon must not remain in it.
        const QString name = key.mid(key.lastIndexOf('/') + 1);
        for (QChar c : name)
            QVERIFY2(c.isLetterOrNumber() || c == '.' || c == '-' || c == '_', qPrintable(key));
        // root (USER empty), another user and another desktop of the same user each
        // get their own window.
        QVERIFY(key != Programa::chaveInstancia("1000", ":1", "/run/user/0"));
        QVERIFY(key != Programa::chaveInstancia("0", ":2", "/run/user/0"));
        // The same arguments give the same key, so two starts with them meet on one key.
        QCOMPARE(Programa::chaveInstancia("0", ":1", "/run/user/0"), key);
        // The running program's own key carries its numeric user id.
        QVERIFY(Programa::chaveInstancia().contains(QString::number(::getuid())));
    }

    // Every row has an update package in the program folder; handsOver means inicia starts
    // Atualiza.exe instead of building the window. Only a last program argument that is exactly
    // FORÇAR after trimming stops the hand-over, and the station options and their values are
    // dropped before that check.
    void updatePackageHandsOver_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("localUpdater");
        QTest::addColumn<bool>("handsOver");
        QTest::newRow("no arguments") << QStringList { kPath } << false << true;
        QTest::newRow("updater in the folder") << QStringList { kPath } << true << true;
        QTest::newRow("amount argument") << QStringList { kPath, "1234" } << false << true;
        QTest::newRow("forced") << QStringList { kPath, "FORÇAR" } << false << false;
        QTest::newRow("forced with blanks")
            << QStringList { kPath, "1234", " FORÇAR " } << false << false;
        // FORÇAR followed by another argument no longer counts.
        QTest::newRow("forced, not last")
            << QStringList { kPath, "FORÇAR", "1234" } << false << true;
        QTest::newRow("lower case is not forcing")
            << QStringList { kPath, "forçar" } << false << true;
        // The station options are not the program's arguments.
        QTest::newRow("forced before --home")
            << QStringList { kPath, "FORÇAR", "--home", "/tmp/estacao" } << false << false;
        QTest::newRow("forced before --root")
            << QStringList { kPath, "1234", "FORÇAR", "--root", "/tmp/raiz" } << false << false;
        // Here FORÇAR is the folder given to --root, not an argument, so the package is handed
        // over.
        QTest::newRow("only --root")
            << QStringList { kPath, "--root", "FORÇAR" } << false << true;
    }
    void updatePackageHandsOver()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(bool, localUpdater);
        QFETCH(bool, handsOver);
        FakePlatform fp;
        // The update package in the program folder is what triggers the hand-over.
        touch(fp.programFolder() + "/Zentrix.zip");
        if (localUpdater)
            touch(fp.programFolder() + "/Atualiza.exe");
        Programa p;
        // inicia returns false when it hands over, and then no main window exists.
        QCOMPARE(p.inicia(commandLine, kPath), !handsOver);
        QCOMPARE(mainWindows(), handsOver ? 0 : 1);
        // Neither outcome shows a message.
        QVERIFY(fp.dialogs->messages.isEmpty());
        if (!handsOver) {
            QVERIFY(fp.processes->started.isEmpty());
            return;
        }
        QCOMPARE(fp.processes->started.size(), 1);
        const FakeProcesses::Started &s = fp.processes->started.at(0);
        // A local Atualiza.exe is started by its full path; otherwise the bare name is started.
        QCOMPARE(s.program,
            localUpdater ? fp.programFolder() + "/Atualiza.exe" : QStringLiteral("Atualiza.exe"));
        // Both arguments equal kPath here, because the command line's first word and inicia's
        // second argument are the same path.
        QCOMPARE(s.arguments, (QStringList { kPath, kPath }));
        QVERIFY(s.hidden);
    }

    void noPackageNoHandOver()
    {
        FakePlatform fp;
        Programa p;
        QVERIFY(p.inicia({ kPath }, kPath));
        QVERIFY(fp.processes->started.isEmpty());
    }

    // argumentos removes --home and --root together with the value after each, wherever they
    // stand, and keeps the program path first.
    void stationOptionsAreNotArguments_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << QStringList { kPath, "1234" } << QStringList { kPath, "1234" };
        QTest::newRow("home first")
            << QStringList { kPath, "--home", "/tmp/x", "1234" } << QStringList { kPath, "1234" };
        QTest::newRow("both after") << QStringList { kPath, "ABC", "--root", "/r", "--home", "/h" }
                                    << QStringList { kPath, "ABC" };
    }
    void stationOptionsAreNotArguments()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QStringList, arguments);
        QCOMPARE(Programa::argumentos(commandLine), arguments);
    }

    // instalaArquivos copies each message file found for the program into the program folder, but
    // only when the folder lacks that file.
    void messageFilesInstalledOnce()
    {
        FakePlatform fp;
        QTemporaryDir exe;
        QFile src(exe.filePath("conf1.dat"));
        QVERIFY(src.open(QIODevice::WriteOnly));
        src.write("»Dicas [1]\r\n1 Texto\r\n");
        src.close();
        // Only conf1.dat exists in the source, so conf2.dat is not created.
        Programa::instalaArquivos(exe.path());
        QVERIFY(QFile::exists(fp.programFolder() + "/conf1.dat"));
        QVERIFY(!QFile::exists(fp.programFolder() + "/conf2.dat"));
        // A station's own file is kept.
        QFile own(fp.programFolder() + "/conf1.dat");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("x");
        own.close();
        // On the second call the one-byte file written over the copy is kept as it is.
        Programa::instalaArquivos(exe.path());
        QCOMPARE(QFileInfo(fp.programFolder() + "/conf1.dat").size(), 1);
    }

    // The first word is the program path and is never read as a request; a word after --home or
    // --root is that option's value.
    void helpAndVersionRequests_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<int>("request");
        const int none = int(programHelp::Request::None);
        const int help = int(programHelp::Request::Help);
        const int version = int(programHelp::Request::Version);
        QTest::newRow("no arguments") << QStringList { kPath } << none;
        QTest::newRow("help") << QStringList { kPath, "--help" } << help;
        QTest::newRow("short help") << QStringList { kPath, "-h" } << help;
        QTest::newRow("version after a folder")
            << QStringList { kPath, "--home", "/h", "--version" } << version;
        QTest::newRow("a folder named --help")
            << QStringList { kPath, "--root", "--help" } << none;
        QTest::newRow("sale value") << QStringList { kPath, "1234" } << none;
        // Here --help is the only word, so it is the program path and not a request.
        QTest::newRow("the program path is no request") << QStringList { "--help" } << none;
    }
    void helpAndVersionRequests()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(int, request);
        QCOMPARE(int(programHelp::requested(commandLine)), request);
    }

    // The build tree keeps the files beside the program; a package puts the program in
    // <prefix>/bin and the files in <prefix>/share/zentrix.
    void messageFilesFoundWhereShipped_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        QTest::newRow("beside the program") << QStringList { "bin/conf1.dat" } << "bin/conf1.dat";
        QTest::newRow("installed data folder")
            << QStringList { "share/zentrix/conf1.dat" } << "share/zentrix/conf1.dat";
        QTest::newRow("beside the program first")
            << QStringList { "bin/conf1.dat", "share/zentrix/conf1.dat" } << "bin/conf1.dat";
        QTest::newRow("other data folder ignored") << QStringList { "share/other/conf1.dat" } << "";
        QTest::newRow("a folder of that name is no file") << QStringList { "bin/conf1.dat/x" } << "";
    }
    // Each file holds its own relative path, so the copy's content shows which one was found.
    void messageFilesFoundWhereShipped()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        FakePlatform fp;
        QTemporaryDir prefix;
        // bin must exist even when the file lies under share.
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        for (const QString &f : files) {
            QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(f).path()));
            QFile out(prefix.filePath(f));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(f.toUtf8());
        }
        const QString bin = prefix.filePath("bin");
        // arquivoInstalado looks beside the program first, then in the installed share folder; a
        // directory named conf1.dat, or a file in another share folder, gives an empty path.
        QCOMPARE(Programa::arquivoInstalado(bin, "conf1.dat"),
            found.isEmpty() ? QString() : prefix.filePath(found));
        // instalaArquivos copies the same file that arquivoInstalado found, and copies nothing
        // when it found none.
        Programa::instalaArquivos(bin);
        QFile copied(fp.programFolder() + "/conf1.dat");
        QCOMPARE(copied.exists(), !found.isEmpty());
        if (!found.isEmpty()) {
            QVERIFY(copied.open(QIODevice::ReadOnly));
            QCOMPARE(copied.readAll(), found.toUtf8());
        }
    }
};

QTEST_MAIN(TstPrograma)
#include "tst_programa.moc"
