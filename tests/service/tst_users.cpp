/*
 * Drives the service client's web-user and password prompts through FakePlatform, whose dialog
 * fake hands each modal form to the next handler pushed onto formHandlers and records the forms
 * opened and the messages shown. A test queues its handlers before calling the Twc method that
 * opens the form. Each handler fills or types into the real dialog and returns a result, and the
 * test then checks the parameters built, the cached user, the messages, and the requests captured
 * by FakeSoapServer. The fakes and the Twc are made anew inside each test.
 */
#include "helper_servicetest.h"

#include "TestSupport.h"
#include "common/Messages.h"
#include "common/widgets/TInsCarac.h"
#include "service/ProgramFormats.h"
#include "service/SenhasFracas.h"
#include "service/TFrmEnvUser.h"
#include "service/TFrmValUserWeb.h"
#include "service/Twc.h"
#include "service/protocol/ClientIdentity.h"
#include "service/protocol/Packing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zx;
using namespace zxtest;

namespace {
// Fills the web-user dialog and accepts it.
std::function<int(QDialog &)> preenche(const QString &login, const QString &senha)
{
    // The strings are captured by value because the handler runs later, when the form opens, after
    // preenche has returned. Accepted is reported by the return value, so no button of the dialog
    // is clicked.
    return [=](QDialog &d) {
        byName<QLineEdit>(&d, "edtUsuario")->setText(login);
        byName<QLineEdit>(&d, "edtSenha")->setText(senha);
        return int(QDialog::Accepted);
    };
}
std::function<int(QDialog &)> cancela()
{
    // Touches no field and reports Rejected, which is how a closed or cancelled prompt reaches the
    // code under test.
    return [](QDialog &) { return int(QDialog::Rejected); };
}
// Types keys into the protected entry of a shown dialog the way a person does: the
// window active, one key at a time, the noise of the previous key delivered first.
bool teclaNaEntrada(QDialog &d, QWidget *alvo, Qt::Key k)
{
    // A dialog without a TInsCarac has no protected entry, so nothing is typed.
    auto *ins = d.findChild<TInsCarac *>();
    // Once a key has closed the dialog, for example the sixth digit or Escape, this returns false,
    // and digita stops sending the rest of its keys.
    if (!d.isVisible() || !ins)
        return false;
    // Waits up to one second for the noise of the previous key to finish, so the new key is not
    // mixed into it. The wait's result is ignored, so the key is still sent after a timeout.
    QTest::qWaitFor([&] { return !ins->injetando(); }, 1000);
    QTest::keyClick(alvo, k);
    // Delivers what the key triggered, so the next call sees whether the dialog is still visible.
    QCoreApplication::processEvents();
    return true;
}
std::function<int(QDialog &)> digita(const QList<Qt::Key> &keys)
{
    // The keys are captured by value so the list outlives the data row that built it.
    return [=](QDialog &d) -> int {
        // Key clicks go to the focused widget, which only receives them once the dialog is the
        // active window.
        QTest::qWaitForWindowActive(&d);
        auto *box = d.findChild<QLineEdit *>("TxtSenha");
        for (Qt::Key k : keys)
            if (!teclaNaEntrada(d, box, k))
                break;
        // Returns the result the keys left on the dialog. A sequence that never closes it reports
        // the result the dialog already had.
        return d.result();
    };
}
} // namespace

class TstUsers : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each test formats numbers and text with the
    // C locale whatever the machine's setting.
    void init() { QLocale::setDefault(QLocale::c()); }

    // setLoginStrEnv appends "&LOGIN_USER=…&SENHA_USER=…" to the given parameters. It returns true
    // only when the pair came from an accepted dialog.
    void setLoginStrEnvReusesOrAsks()
    {
        FakePlatform fp;
        Twc wc;
        // Nothing cached: the dialog is shown even with reuse.
        fp.dialogs->formHandlers.push_back(preenche("maria", "4321"));
        QString prm = "&CNPJ_INSTI=11222333000181";
        // The dialog opens even though reuse is asked for, because nothing is cached yet. The pair
        // is appended after the CNPJ parameter already there.
        QVERIFY(wc.setLoginStrEnv(prm, true));
        QCOMPARE(
            prm, QStringLiteral("&CNPJ_INSTI=11222333000181&LOGIN_USER=maria&SENHA_USER=4321"));
        QCOMPARE(fp.dialogs->modalForms, QStringList { "FrmValUserWeb" });
        // Kept scrambled, given back in clear.
        QVERIFY(wc.temUsuarioWeb());
        // loginWeb and senhaWeb hold a stored form that must not contain the clear text.
        // usuarioWeb gives the clear pair back.
        QVERIFY(!wc.loginWeb().contains("maria"));
        QVERIFY(!wc.senhaWeb().contains("4321"));
        QCOMPARE(wc.usuarioWeb().login, QStringLiteral("maria"));
        QCOMPARE(wc.usuarioWeb().senha, QStringLiteral("4321"));

        // Cached and reuse: no dialog, appended, false.
        prm = "&X=1";
        // Returns false because the cached pair was used, yet the parameters still get it
        // appended.
        QVERIFY(!wc.setLoginStrEnv(prm, true));
        QCOMPARE(prm, QStringLiteral("&X=1&LOGIN_USER=maria&SENHA_USER=4321"));
        // The count stays at one, which proves no second dialog opened.
        QCOMPARE(fp.dialogs->modalForms.size(), 1);

        // Without reuse the dialog comes back; the new pair replaces the old one.
        fp.dialogs->formHandlers.push_back(preenche("joao", "99"));
        prm.clear();
        // With reuse off the cache is ignored and the accepted pair overwrites it.
        QVERIFY(wc.setLoginStrEnv(prm, false));
        QCOMPARE(prm, QStringLiteral("&LOGIN_USER=joao&SENHA_USER=99"));
        QCOMPARE(wc.usuarioWeb().login, QStringLiteral("joao"));

        // Cancelled: the parameters are emptied, the cache stays.
        fp.dialogs->formHandlers.push_back(cancela());
        prm = "&CNPJ_INSTI=11222333000181";
        // A cancelled prompt returns false and empties the whole string, including the CNPJ that
        // was there before.
        QVERIFY(!wc.setLoginStrEnv(prm, false));
        QVERIFY(prm.isEmpty());
        QCOMPARE(wc.usuarioWeb().login, QStringLiteral("joao"));

        // limpaLoginWeb drops the cached pair, so temUsuarioWeb turns false.
        wc.limpaLoginWeb();
        QVERIFY(!wc.temUsuarioWeb());
    }

    // valUserWeb asks for a login and password, shows a wait message, and sends getUserOk. It
    // returns true when the reply is the success string.
    void valUserWebSendsTheValidationRequest()
    {
        FakePlatform fp;
        FakeSoapServer server;
        // Points the client at the fake server, so every SOAP call below lands in server.requests.
        apontaServidor(server.baseUrl());
        server.fallback = FakeSoapServer::soapString("getUserOk", "Usuário validado com Sucesso");
        // EspiaoAguarde records each wait message shown while it lives.
        EspiaoAguarde espiao;
        Twc wc;
        // Spaces and punctuation show that only the digits reach CNPJ_FORNE in the request.
        wc.cnpjEstac = " 11.222.333/0001-81 ";
        // The password typed through the protected entry, then "&Ok".
        fp.dialogs->formHandlers.push_back([](QDialog &d) -> int {
            QTest::qWaitForWindowActive(&d);
            // The spaces around the login test that the request carries the trimmed "caixa1" while
            // the out parameter gets the raw text.
            d.findChild<QLineEdit *>("edtUsuario")->setText("  caixa1 ");
            auto *senha = d.findChild<QLineEdit *>("edtSenha");
            // Focus goes to the password field so the key clicks reach it.
            senha->setFocus();
            // The return of teclaNaEntrada is ignored here. The SENHA_USER of 246810 in the
            // request shows all six digits arrived in order.
            for (Qt::Key k : { Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8, Qt::Key_1, Qt::Key_0 })
                teclaNaEntrada(d, senha, k);
            // Clicking the dialog's own button sets its result, which the handler passes back
            // instead of choosing one itself.
            d.findChild<QPushButton *>("BitBtn1")->click();
            return d.result();
        });
        QString login;
        QVERIFY(wc.valUserWeb(login));
        QCOMPARE(login, QStringLiteral("  caixa1 "));
        QCOMPARE(espiao.mostrados, QStringList { "Aguarde. Validando o usuário!!!" });
        // frmAguarde is null once the call returns, so the wait window has closed by then.
        QVERIFY(!frmAguarde());
        QCOMPARE(server.requests.size(), 1);
        const FakeRequest &req = server.requests.first();
        QCOMPARE(req.path, QByteArray("/ws/kv3.asmx"));
        QCOMPARE(req.header("SOAPAction"), QByteArray("\"http://tempuri.org/getUserOk\""));
        // idCliente is the MD5 of getIDWeb for the fake clock's date, so the expected value
        // follows the clock instead of a fixed string.
        QCOMPARE(parteTexto(req, "idCliente", false),
            protocol::getMD5(protocol::getIDWeb(fp.clock->current.date())));
        // prmAlt is the full XML dataset, compared exactly, with CRLF after every element line.
        QCOMPARE(parteTexto(req, "prmAlt", false),
            QStringLiteral("<?xml version='1.0' standalone='yes'?>\r\n<DATASET>\r\n"
                           "<REGISTRO>\r\n<LOGIN_USER>caixa1</LOGIN_USER>\r\n"
                           "<SENHA_USER>246810</SENHA_USER>\r\n"
                           "<CNPJ_FORNE>11222333000181</CNPJ_FORNE>\r\n"
                           "<TIPO_AUTOR>VD</TIPO_AUTOR>\r\n</REGISTRO>\r\n</DATASET>\r\n"));
        // A validation does not touch the cached user.
        QVERIFY(!wc.temUsuarioWeb());
        QVERIFY(fp.dialogs->messages.isEmpty());
        // The call leaves program formats active.
        QVERIFY(programFormatsActive());
    }

    // A refusal from the server shows the server's own text with no icon. A refused connection and
    // an HTTP 500 both show kMsgConexaoPagina with the error icon.
    void valUserWebRefusalAndFailure_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("icone");
        QTest::newRow("wrong password") << "recusa"
                                        << "Senha inválida para o usuário" << int(MsgIcon::None);
        QTest::newRow("refused connection")
            << "conexao" << kMsgConexaoPagina << int(MsgIcon::Error);
        QTest::newRow("HTTP 500") << "http" << kMsgConexaoPagina << int(MsgIcon::Error);
    }
    void valUserWebRefusalAndFailure()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        QFETCH(int, icone);
        FakePlatform fp;
        FakeSoapServer server;
        // The connection case uses an address that refuses connections, so no request reaches the
        // fake server.
        apontaServidor(caso == "conexao" ? FakeSoapServer::refusedBaseUrl() : server.baseUrl());
        server.fallback = caso == "http" ? FakeSoapServer::http(500, "oops")
                                         : FakeSoapServer::soapString("getUserOk", mensagem);
        Twc wc;
        fp.dialogs->formHandlers.push_back(preenche("caixa1", "111"));
        // The sentinel shows that a failed validation leaves the out parameter as it was.
        QString login = "(antes)";
        QVERIFY(!wc.valUserWeb(login));
        QCOMPARE(login, QStringLiteral("(antes)"));
        // Exactly one message is shown per failure, whichever of the three it is.
        QCOMPARE(fp.dialogs->texts(), QStringList { mensagem });
        QCOMPARE(int(fp.dialogs->messages.first().icon), icone);
        QVERIFY(!wc.temUsuarioWeb());
        QVERIFY(!frmAguarde());
        QVERIFY(programFormatsActive());
    }

    void cancelledPromptMakesNoCallAndShowsNoWindow()
    {
        FakePlatform fp;
        FakeSoapServer server;
        apontaServidor(server.baseUrl());
        EspiaoAguarde espiao;
        Twc wc;
        fp.dialogs->formHandlers.push_back(cancela());
        QString login;
        QVERIFY(!wc.valUserWeb(login));

        // An operation that needs the web user stops the same way.
        fp.dialogs->formHandlers.push_back(cancela());
        bool chamou = false;
        // With usuarioWeb set, operacao prompts for the web user before calling the lambda.
        // Cancelling returns the given default, here "vazio".
        const QString r = wc.operacao(FormaOperacao { .aguarde = "AGUARDE, enviando para a Web...",
                                          .falha = MsgConexao::PaginaInternet,
                                          .usuarioWeb = true },
            QString("vazio"), [&](const UsuarioWeb &) {
                chamou = true;
                return wc.chama("kv3", "altStatCart", { "x" }).toString();
            });
        QCOMPARE(r, QStringLiteral("vazio"));
        // ultimaCancelada tells a cancel apart from a call that merely returned the default value.
        QVERIFY(wc.ultimaCancelada());
        QVERIFY(!chamou);
        QVERIFY(server.requests.isEmpty());
        // The aguarde text is never shown, because the prompt was cancelled before any wait
        // window.
        QVERIFY(espiao.mostrados.isEmpty());
        QVERIFY(fp.dialogs->messages.isEmpty());
        // Two forms, one for each cancelled prompt, so neither path reused a cached user.
        QCOMPARE(fp.dialogs->modalForms.size(), 2);
    }

    void operationWithWebUserGetsTheCredentials()
    {
        FakePlatform fp;
        FakeSoapServer server;
        apontaServidor(server.baseUrl());
        // Responses are consumed in order. The first rejects the user and the second succeeds.
        server.responses.push_back(FakeSoapServer::soapString(
            "altStatCart", "ERRO ENCONTRADO: MENSA_RETOR=USUARIO invalido|"));
        server.responses.push_back(FakeSoapServer::soapString("altStatCart", "SUCESSO"));
        Twc wc;
        // Caching the pair first lets the first operation run without any dialog.
        wc.guardaUsuarioWeb({ "ana", "555" });
        auto altera = [&] {
            return wc.operacao(
                FormaOperacao { .falha = MsgConexao::PaginaInternet, .usuarioWeb = true },
                QString(), [&](const UsuarioWeb &u) {
                    // The login and password are joined with "|", so prmAlt shows which pair each
                    // request carried.
                    return wc.chama("kv3", "altStatCart", { QString(u.login + "|" + u.senha) })
                        .toString();
                });
        };
        const QString r = altera();
        QCOMPARE(parteTexto(server.requests.at(0), "prmAlt", false), QStringLiteral("ana|555"));
        QCOMPARE(fp.dialogs->modalForms.size(), 0); // reused
        // The reply rejects the user: it is shown and the cache forgotten.
        QVERIFY(wc.trataErroServidor(r, true));
        QCOMPARE(fp.dialogs->texts(), QStringList { "USUARIO invalido" });
        QCOMPARE(fp.dialogs->messages.first().caption, kCaption);
        QVERIFY(!wc.temUsuarioWeb());
        // So the next operation asks again.
        fp.dialogs->formHandlers.push_back(preenche("ana", "556"));
        // The cache is empty, so this operation prompts, sends the new pair "ana|556", and returns
        // the second response.
        QCOMPARE(altera(), QStringLiteral("SUCESSO"));
        QCOMPARE(parteTexto(server.requests.at(1), "prmAlt", false), QStringLiteral("ana|556"));
        QCOMPARE(fp.dialogs->modalForms.size(), 1);
    }

    // Results of getEnvUser. Enter on an empty entry gives "SS" and Escape gives "". The sixth
    // digit closes the dialog with the digits. Escape or Enter with digits typed first only clears
    // them. Backspace clears everything typed, so 5, Backspace, then six digits gives just those
    // six.
    void passwordPromptKeys_data()
    {
        QTest::addColumn<QList<Qt::Key>>("teclas");
        QTest::addColumn<QString>("senha");
        QTest::newRow("Enter without digits") << QList<Qt::Key> { Qt::Key_Return } << "SS";
        QTest::newRow("Escape without digits") << QList<Qt::Key> { Qt::Key_Escape } << "";
        QTest::newRow("six digits close it") << QList<Qt::Key> { Qt::Key_9, Qt::Key_1, Qt::Key_4,
            Qt::Key_0, Qt::Key_7, Qt::Key_2 } << "914072";
        QTest::newRow("Escape clears, then Escape cancels")
            << QList<Qt::Key> { Qt::Key_1, Qt::Key_2, Qt::Key_Escape, Qt::Key_Escape } << "";
        QTest::newRow("Enter clears, then Enter is SS")
            << QList<Qt::Key> { Qt::Key_1, Qt::Key_Return, Qt::Key_Return } << "SS";
        QTest::newRow("Backspace clears") << QList<Qt::Key> { Qt::Key_5, Qt::Key_Backspace,
            Qt::Key_9, Qt::Key_1, Qt::Key_4, Qt::Key_0, Qt::Key_7, Qt::Key_2 }
                                          << "914072";
    }
    void passwordPromptKeys()
    {
        QFETCH(QList<Qt::Key>, teclas);
        QFETCH(QString, senha);
        FakePlatform fp;
        Twc wc;
        fp.dialogs->formHandlers.push_back(digita(teclas));
        // The second argument marks a new password, which turns on the sequence rule. The third
        // turns on the hint under the symbols.
        QCOMPARE(wc.getEnvUser("Senha do cartão:", false, false), senha);
        QVERIFY(fp.dialogs->messages.isEmpty());
    }

    // A run of three digits that each rise or fall by one is refused: 9-1-4-3-2-0 holds 4-3-2.
    // Steps of two, as in 1-3-5, pass. So do pairs alone, as in 12-09-34, where no run reaches
    // three.
    void newPasswordSequenceRule_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<bool>("recusada");
        QTest::newRow("falling run inside") << "914320" << true;
        QTest::newRow("rising at the start") << "345901" << true;
        QTest::newRow("rising at the end") << "902789" << true;
        QTest::newRow("falling at the end") << "902987" << true;
        QTest::newRow("rising by two") << "135802" << false;
        QTest::newRow("falling by two") << "864209" << false;
        QTest::newRow("pairs only") << "120934" << false;
    }
    void newPasswordSequenceRule()
    {
        QFETCH(QString, digitos);
        QFETCH(bool, recusada);
        FakePlatform fp;
        Twc wc;
        QList<Qt::Key> keys;
        // Qt::Key_0 to Qt::Key_9 have consecutive codes, so adding the digit's value gives that
        // digit's key.
        for (QChar c : digitos)
            keys << Qt::Key(Qt::Key_0 + c.digitValue());
        fp.dialogs->formHandlers.push_back(digita(keys));
        const QString r = wc.getEnvUser("Nova senha:", true, false);
        if (recusada) {
            // A refused password is not returned. The substitute comes back instead, with one
            // error message.
            QCOMPARE(r, senhaSubstitutaSequencia());
            QCOMPARE(fp.dialogs->texts(),
                QStringList { "Não é permitido três ou mais caracteres em seqüência!!!" });
            QCOMPARE(fp.dialogs->messages.first().caption, kCaption);
            QCOMPARE(fp.dialogs->messages.first().icon, MsgIcon::Error);
        } else {
            QCOMPARE(r, digitos);
            QVERIFY(fp.dialogs->messages.isEmpty());
        }
    }

    // The substitute is the 32-character MD5 of "123456", and ehSenhaFraca rejects it too. The
    // fixed weak list has 28 entries. With two arguments, a password equal to the second one
    // counts as weak.
    void substituteIsRejectedByTheWeakPasswordCheck()
    {
        const QString s = senhaSubstitutaSequencia();
        QCOMPARE(s.size(), 32);
        QCOMPARE(s, protocol::getMD5("123456"));
        QVERIFY(ehSenhaFraca(s));
        QCOMPARE(senhasFracasFixas().size(), 28);
        QVERIFY(ehSenhaFraca("778899"));
        QVERIFY(ehSenhaFraca("998877"));
        QVERIFY(ehSenhaFraca("050790", "050790"));
        QVERIFY(!ehSenhaFraca("914072"));
        // "SS" and empty answers are never examined.
        FakePlatform fp;
        Twc wc;
        // With the new-password flag on, Enter on an empty entry still gives "SS" and no message,
        // because that answer is not checked.
        fp.dialogs->formHandlers.push_back(digita({ Qt::Key_Return }));
        QCOMPARE(wc.getEnvUser("Nova senha:", true, false), QStringLiteral("SS"));
        QVERIFY(fp.dialogs->messages.isEmpty());
    }

    // The title was cut in the middle by window managers that draw it bold beside an
    // icon and three buttons: the dialog is wide enough for that, and fixed.
    void webUserDialogShowsItsWholeTitle()
    {
        FakePlatform fp;
        TFrmValUserWeb d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Validação de Usuário"));
        QFont bold = QApplication::font();
        bold.setBold(true);
        // Width of the title drawn in a bold application font, the case the check below guards.
        const int titulo = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
        // The failure message prints the dialog's actual width.
        QVERIFY2(d.width() >= titulo + 100, qPrintable(QString::number(d.width())));
        QVERIFY(d.width() >= 241);
        QCOMPARE(d.height(), 248);
        // Equal minimum and maximum sizes keep the dialog from being resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
    }

    void passwordPromptLabels()
    {
        FakePlatform fp;
        Twc wc;
        wc.corAguarde = QColor(200, 0, 0);
        QStringList visto;
        // Each call records four texts: the prompt label, the hint or "(oculto)" when it is
        // hidden, the footer, and the aux label. Two calls give eight entries, 0–3 before the
        // digit and 4–7 after it.
        auto observa = [&](QDialog &d) {
            auto *inf = d.findChild<QLabel *>("LBlInfAux");
            auto *aux = d.findChild<QLabel *>("LBlAux");
            visto << d.findChild<QLabel *>("LblSenha")->text()
                  << (inf->isVisible() ? inf->text() : QStringLiteral("(oculto)"))
                  << d.findChild<QLabel *>("LblRodape")->text() << aux->text();
        };
        auto sequencia = [&](QDialog &d) -> int {
            QTest::qWaitForWindowActive(&d);
            observa(d);
            teclaNaEntrada(d, d.findChild<QLineEdit *>("TxtSenha"), Qt::Key_4);
            observa(d);
            // Rejected after one digit, since only the labels matter here.
            return QDialog::Rejected;
        };
        fp.dialogs->formHandlers.push_back(sequencia);
        wc.getEnvUser("Digite a senha:", false, true);
        QCOMPARE(visto.size(), 8);
        QCOMPARE(visto.at(0), QStringLiteral("Digite a senha:"));
        QVERIFY(visto.at(1).startsWith(QStringLiteral("        ATENÇÃO!!!")));
        QCOMPARE(visto.at(2), TFrmEnvUser::kRodapeVazio);
        QCOMPARE(visto.at(3), QString());
        // The first digit hides the hint; the digit itself is never shown.
        QCOMPARE(visto.at(5), QStringLiteral("(oculto)"));
        QCOMPARE(visto.at(6), TFrmEnvUser::kRodapeDigitos);
        // The aux label holds one character per digit typed, and that character is not the digit.
        QCOMPARE(visto.at(7).size(), 1);
        QVERIFY(!visto.at(7).contains('4'));

        // New password: the composition line stays while typing.
        visto.clear();
        fp.dialogs->formHandlers.push_back(sequencia);
        wc.getEnvUser("Nova senha:", true, false);
        // For a new password, kComposicao fills the hint slot both before and after the digit.
        QCOMPARE(visto.at(1), TFrmEnvUser::kComposicao);
        QCOMPARE(visto.at(5), TFrmEnvUser::kComposicao);

        // Without the hint flag nothing shows under the symbols.
        visto.clear();
        fp.dialogs->formHandlers.push_back(sequencia);
        wc.getEnvUser("Senha:", false, false);
        QCOMPARE(visto.at(1), QStringLiteral("(oculto)"));
    }
};

QTEST_MAIN(TstUsers)
#include "tst_users.moc"
