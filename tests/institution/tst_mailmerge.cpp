// The mail-merge export: the document's lines, with every cell escaped, and the
// missing-template message.
#include "institution/MailMerge.h"
#include "platform/fakes/FakePlatform.h"

#include <QFile>
#include <QTest>

using namespace zx;

class TstMailMerge : public QObject {
    Q_OBJECT
private slots:
    void documentEscapesCells();
    void missingTemplateWritesNothing();
};

void TstMailMerge::documentEscapesCells()
{
    FakePlatform fp;
    // Each cell value has blanks on both ends, and the name fields hold <, >, & and quotes, so the
    // expected document below shows both trimming and escaping.
    const MailMergeRow row { " JOSE <ZE> & FILHOS ", " ANA \"ANINHA\" ", "31855421771", " 0001 ",
        " A & B COMERCIO " };
    // Only the template's existence matters here, so it is created empty; the second test leaves
    // it out to reach the failing branch.
    QFile tpl(MailMerge::templatePath());
    QVERIFY(tpl.open(QIODevice::WriteOnly));
    tpl.close();
    QVERIFY(MailMerge::exporta(row));
    // The desktop fake records each path it was asked to open: exporta opens the template, not the
    // generated document.
    QCOMPARE(fp.desktop->opened, QStringList { MailMerge::templatePath() });
    QFile f(MailMerge::documentPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Lines end in CR LF, values are trimmed, <, >, & and " become entities, and the 11 CPF digits
    // 31855421771 are written as 318.554.217-71.
    QCOMPARE(f.readAll(),
        QByteArray("<html>\r\n<body>\r\n<table border=\"1\">\r\n"
                   "<tr style=\"font-weight:bold\">\r\n"
                   "<td>NOME</td><td>DEPENDENTE</td><td>CPF</td><td>MATRICULA</td><td>EMPRESA</td>\r\n"
                   "</tr>\r\n<tr>\r\n"
                   "<td>JOSE &lt;ZE&gt; &amp; FILHOS</td><td>ANA &quot;ANINHA&quot;</td>"
                   "<td>318.554.217-71</td><td>0001</td><td>A &amp; B COMERCIO</td>\r\n"
                   "</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
}

void TstMailMerge::missingTemplateWritesNothing()
{
    FakePlatform fp;
    // With no template file, exporta returns false after exactly one message box.
    QVERIFY(!MailMerge::exporta({ "JOSE", "", "31855421771", "1", "X" }));
    QCOMPARE(fp.dialogs->messages.size(), 1);
    QCOMPARE(fp.dialogs->messages.first().caption, QStringLiteral("ZENTrix"));
    // The message names the template file and ends its first part with a bare CR, not CR LF.
    QVERIFY(fp.dialogs->lastText().startsWith("O arquivo Autorizacao.doc não consta no diretório: \r"));
    // A failed export leaves no document behind and opens nothing.
    QVERIFY(!QFile::exists(MailMerge::documentPath()));
    QVERIFY(fp.desktop->opened.isEmpty());
}

QTEST_MAIN(TstMailMerge)
#include "tst_mailmerge.moc"
