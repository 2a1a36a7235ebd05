// zxtool sql against a live server: the rows as FIELD=value lines (accents folded, the
// "&" of a value restored, rows apart by a blank line), the count on stderr, and the
// server's refusal or a failed connection on stderr with exit status 1.
#include "helper_server.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zxe2e;

class TstZxtoolSql : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> srv;
    QTemporaryDir station;

private slots:
    void initTestCase()
    {
        srv = std::make_unique<ServerProcess>();
        QString why;
        QVERIFY2(srv->start(&why), qPrintable(why));
    }

    void query_data()
    {
        QTest::addColumn<QString>("base"); // empty: the test's server
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errTail"); // what stderr ends with, after the POST line
        QTest::newRow("rows") << QString()
                              << "select 'João & Cia º' as nome union all select 'e_e'"
                              << 0 << "nome=Joao & Cia º\n\nnome=&\n"
                              << "2 row(s), 1 field(s)\n";
        QTest::newRow("no row") << QString() << "select AUTOR_VENDA from KV_VENDA where 1=0" << 0
                                << "" << "0 row(s), 0 field(s)\n";
        QTest::newRow("refused by the server")
            << QString() << "select nada from nenhuma" << 1 << ""
            << "zxtool sql: ERRO ENCONTRADO: MENSA_RETOR=Tabela nao permitida: nenhuma|\n";
        QTest::newRow("no server") << "http://127.0.0.1:1/" << "select 1 as N" << 1 << ""
                                   << "zxtool sql: ERRO classe EConexao - Mensagem: Connection "
                                      "refused (http://127.0.0.1:1/kv3.asmx)\n";
    }
    void query()
    {
        QFETCH(QString, base);
        QFETCH(QString, sql);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, errTail);
        if (base.isEmpty())
            base = srv->base();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTRIX_ROOT", station.filePath("root"));
        env.insert("ZENTRIX_HOME", station.filePath("root/station"));
        env.insert("XDG_RUNTIME_DIR", station.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZX_ZXTOOL_BIN), { "sql", "--base", base, sql });
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        QCOMPARE(err, "POST " + base + "kv3.asmx\n" + errTail);
        QCOMPARE(p.exitCode(), exitCode);
    }
};

QTEST_MAIN(TstZxtoolSql)
#include "tst_zxtoolsql.moc"
