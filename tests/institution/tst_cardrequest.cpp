// The card request list: the checks a row passes (in their order), the numbering from
// the server's highest registration, and what a failed look-up must not do.
#include "institution/CardRequest.h"

#include "platform/fakes/FakePlatform.h"

#include <QtTest>

using namespace zx;

namespace {

// A fourteen-digit CNPJ that also serves as the "own CNPJ" entry, which skips the CPF check.
const QString kCnpj = QStringLiteral("60815427000170");
// Valid CPFs.
const QString kCpfA = QStringLiteral("52998224725");
const QString kCpfB = QStringLiteral("11144477735");
const QString kCpfC = QStringLiteral("39053344705");

// Counts calls to the two server look-ups, so tests can prove when and how often the server is
// asked.
struct Chamadas {
    int maximo = 0;
    int ultima = 0;
};

// The look-ups capture c by reference, so c must outlive the returned request; a nullopt last
// registration stands for a failed look-up.
PedidoCartoes pedido(const QString &tipo, Chamadas &c, QString maximo = QStringLiteral("3.000,00"),
                     std::optional<int> ultima = 57)
{
    return PedidoCartoes(
        tipo, kCnpj, [&c, maximo] { ++c.maximo; return maximo; },
        [&c, ultima] { ++c.ultima; return ultima; });
}

} // namespace

class TstCardRequest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fp;

private slots:
    // A fresh fake platform for each test keeps the dialog records of one test out of the next.
    void init() { fp = std::make_unique<FakePlatform>(); }
    void cleanup() { fp.reset(); }

    // Each refusal: its message, the field focused, nothing added.
    void refusals_data()
    {
        // The rows follow the order of the checks: CPF, then name, then limit, then maximum.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("limite");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("foco");
        QTest::newRow("invalid cpf") << "2" << "52998224724" << "ANA" << "100" << "CPF inválido!!!"
                                     << int(CampoPedido::Cpf);
        QTest::newRow("blank cpf") << "2" << "" << "ANA" << "100" << "CPF inválido!!!" << int(CampoPedido::Cpf);
        QTest::newRow("empty name") << "2" << kCpfA << "   " << "100" << "Usuário inválido!!!"
                                    << int(CampoPedido::Nome);
        // Payroll type 2 refuses a zero or empty limit, while type 3 accepts it.
        QTest::newRow("zero limit, payroll") << "2" << kCpfA << "ANA" << "0,00" << "Limite do cartão inválido!!!"
                                             << int(CampoPedido::Limite);
        QTest::newRow("empty limit, payroll") << "2" << kCpfA << "ANA" << "" << "Limite do cartão inválido!!!"
                                              << int(CampoPedido::Limite);
        // One cent above the 3.000,00 maximum is refused.
        QTest::newRow("above the maximum") << "2" << kCpfA << "ANA" << "3.000,01"
                                           << "Limite do cartão maior que o máximo permitido!!!"
                                           << int(CampoPedido::Limite);
    }
    void refusals()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, cpf);
        QFETCH(QString, nome);
        QFETCH(QString, limite);
        QFETCH(QString, mensagem);
        QFETCH(int, foco);
        Chamadas c;
        PedidoCartoes p = pedido(tipo, c);
        // The fields are matrícula, CPF, name, dependant and limit; a typed matrícula means no
        // numbering question is asked.
        EntradaPedido e{QStringLiteral("10"), cpf, nome, QString(), limite};
        const auto r = p.adiciona(e);
        QVERIFY(!r.inserida);
        QCOMPARE(int(r.foco), foco);
        QCOMPARE(fp->dialogs->lastText(), mensagem);
        QCOMPARE(p.lista().rowCount(), 0);
        // A refusal never reaches the last-registration look-up.
        QCOMPARE(c.ultima, 0);
    }

    void acceptedRowsAndFormats()
    {
        Chamadas c;
        PedidoCartoes p = pedido(QStringLiteral("2"), c);
        // Typed with punctuation and a plain amount: digits and 1.500,00 in the list.
        EntradaPedido e{QStringLiteral(" 12 "), QStringLiteral("529.982.247-25"), QStringLiteral(" ANA  "),
                        QStringLiteral(" JOAO "), QStringLiteral("1500")};
        QVERIFY(p.adiciona(e).inserida);
        // A stored row holds trimmed text, the CPF as digits and the limit formatted with a
        // thousands dot and two decimals.
        QCOMPARE(p.lista().row(0), (QStringList{"12", kCpfA, "ANA", "JOAO", "1.500,00"}));
        // After an insert, the matrícula, CPF and limit fields of the entry are cleared for the
        // next row.
        QVERIFY(e.matricula.isEmpty() && e.cpf.isEmpty() && e.limite.isEmpty());
        // The maximum is fetched once, the same CPF typed as digits is a duplicate.
        EntradaPedido dup{QStringLiteral("13"), kCpfA, QStringLiteral("BIA"), {}, QStringLiteral("100")};
        QVERIFY(!p.adiciona(dup).inserida);
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Esse CPF já consta na listagem!!!"));
        // The limit is reformatted in the entry even when the row is refused.
        QCOMPARE(dup.limite, QStringLiteral("100,00")); // rewritten when read
        EntradaPedido mat{QStringLiteral("12"), kCpfB, QStringLiteral("BIA"), {}, QStringLiteral("100")};
        QVERIFY(!p.adiciona(mat).inserida);
        QCOMPARE(fp->dialogs->lastText(), QStringLiteral("Essa matrícula já consta na listagem!!!"));
        QCOMPARE(c.maximo, 1);
        // The institution's own CNPJ, and eleven digits beginning like it, need no CPF check.
        EntradaPedido proprio{QStringLiteral("14"), kCnpj, QStringLiteral("FROTA"), {}, QStringLiteral("50")};
        QVERIFY(p.adiciona(proprio).inserida);
        // The first eight digits of the CNPJ plus three more make eleven digits, which pass
        // without a CPF check.
        EntradaPedido onze{QStringLiteral("15"), kCnpj.left(8) + "999", QStringLiteral("FROTA 2"), {},
                           QStringLiteral("50")};
        QVERIFY(p.adiciona(onze).inserida);
        QCOMPARE(p.lista().rowCount(), 3);
        const QString texto = p.textoPedido();
        // Each row becomes a REGISTRO block with CRLF between its elements.
        QVERIFY(texto.contains("<REGISTRO>\r\n<MATRICULA>12</MATRICULA>\r\n<CPF>" + kCpfA
                               + "</CPF>\r\n<USUARIO>ANA</USUARIO>\r\n<DEPENDENTE>JOAO</DEPENDENTE>\r\n"
                                 "<LIMITE>1.500,00</LIMITE>\r\n</REGISTRO>"));
        QCOMPARE(texto.count(QStringLiteral("<REGISTRO>")), 3);
    }

    // A food-card institution accepts 0,00; a maximum that is not set limits nothing and
    // is asked again at the next row.
    void foodCardAndNoMaximum()
    {
        Chamadas c;
        // An empty maximum text stands for "not set".
        PedidoCartoes p = pedido(QStringLiteral("3"), c, QString());
        EntradaPedido e{QStringLiteral("1"), kCpfA, QStringLiteral("ANA"), {}, QString()};
        QVERIFY(p.adiciona(e).inserida);
        EntradaPedido f{QStringLiteral("2"), kCpfB, QStringLiteral("BIA"), {}, QStringLiteral("999999")};
        QVERIFY(p.adiciona(f).inserida);
        QCOMPARE(c.maximo, 2);
        // An empty limit is stored as 0,00 on a type 3 institution.
        QCOMPARE(p.lista().cell(0, 4), QStringLiteral("0,00"));
    }

    void numberingFromTheServer()
    {
        Chamadas c;
        PedidoCartoes p = pedido(QStringLiteral("2"), c);
        // The queued Yes answers the question of whether the system should calculate the
        // matrícula.
        fp->dialogs->answers.push_back(MsgButton::Yes);
        EntradaPedido e{QString(), kCpfA, QStringLiteral("ANA"), {}, QStringLiteral("100")};
        const auto r = p.adiciona(e);
        QVERIFY(r.inserida);
        QCOMPARE(fp->dialogs->texts(), QStringList{"Deseja que a matrícula seja calculada pelo sistema?"});
        QCOMPARE(fp->dialogs->messages.first().defaultButton, MsgButton::Yes);
        // The server's highest registration, 57, plus one gives 58.
        QCOMPARE(p.lista().cell(0, 0), QStringLiteral("58"));
        QVERIFY(p.numerando());
        QCOMPARE(p.proximaMatricula(), 59);
        // After an insert, focus returns to the CPF field.
        QCOMPARE(int(r.foco), int(CampoPedido::Cpf));
        // The next rows take 59 and 60 whatever the field shows; no second question.
        EntradaPedido f{QStringLiteral("59"), kCpfB, QStringLiteral("BIA"), {}, QStringLiteral("100")};
        // Once numbering is on, the typed "59" is ignored, and the server is not asked again.
        QVERIFY(p.adiciona(f).inserida);
        EntradaPedido g{QString(), kCpfC, QStringLiteral("CAIO"), {}, QStringLiteral("100")};
        QVERIFY(p.adiciona(g).inserida);
        QCOMPARE(p.lista().cell(1, 0), QStringLiteral("59"));
        QCOMPARE(p.lista().cell(2, 0), QStringLiteral("60"));
        QCOMPARE(c.ultima, 1);
        QCOMPARE(fp->dialogs->messages.size(), 1);
    }

    void numberingSkipsTypedNumbers()
    {
        Chamadas c;
        PedidoCartoes p = pedido(QStringLiteral("2"), c);
        // A typed 58 is already in the list when numbering starts, so the next number from 57
        // skips it and 59 is given.
        EntradaPedido e{QStringLiteral("58"), kCpfA, QStringLiteral("ANA"), {}, QStringLiteral("100")};
        QVERIFY(p.adiciona(e).inserida);
        fp->dialogs->answers.push_back(MsgButton::Yes);
        EntradaPedido f{QString(), kCpfB, QStringLiteral("BIA"), {}, QStringLiteral("100")};
        QVERIFY(p.adiciona(f).inserida);
        QCOMPARE(p.lista().cell(1, 0), QStringLiteral("59"));
    }

    // No: the matrícula is to be typed. A failed look-up: a message, no row, no numbering
    // (not 1, which the institution already has).
    void noNumbering_data()
    {
        // Declining asks the server nothing; accepting with a failed look-up shows an error and
        // turns on no numbering.
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<bool>("falha");
        QTest::newRow("declined") << false << false;
        QTest::newRow("look-up failed") << true << true;
    }
    void noNumbering()
    {
        QFETCH(bool, resposta);
        QFETCH(bool, falha);
        Chamadas c;
        PedidoCartoes p = pedido(QStringLiteral("2"), c, QStringLiteral("3.000,00"),
                                 falha ? std::nullopt : std::optional<int>(57));
        fp->dialogs->answers.push_back(resposta ? MsgButton::Yes : MsgButton::No);
        EntradaPedido e{QString(), kCpfA, QStringLiteral("ANA"), {}, QStringLiteral("100")};
        const auto r = p.adiciona(e);
        QVERIFY(!r.inserida);
        QCOMPARE(int(r.foco), int(CampoPedido::Matricula));
        QVERIFY(!p.numerando());
        QCOMPARE(p.lista().rowCount(), 0);
        // The look-up is called only when the answer is Yes.
        QCOMPARE(c.ultima, resposta ? 1 : 0);
        if (falha) {
            QVERIFY2(fp->dialogs->lastText().contains("maior matrícula"), qPrintable(fp->dialogs->lastText()));
            QCOMPARE(fp->dialogs->messages.last().icon, MsgIcon::Error);
            // Typed by hand the row goes in.
            e = EntradaPedido{QStringLiteral("100"), kCpfA, QStringLiteral("ANA"), {}, QStringLiteral("100")};
            QVERIFY(p.adiciona(e).inserida);
        }
    }

    // An institution without employees numbers from 1.
    void emptyInstitutionStartsAtOne()
    {
        Chamadas c;
        // A highest registration of 0 makes the first number 1.
        PedidoCartoes p = pedido(QStringLiteral("2"), c, QStringLiteral("3.000,00"), 0);
        fp->dialogs->answers.push_back(MsgButton::Yes);
        EntradaPedido e{QString(), kCpfA, QStringLiteral("ANA"), {}, QStringLiteral("100")};
        QVERIFY(p.adiciona(e).inserida);
        QCOMPARE(p.lista().cell(0, 0), QStringLiteral("1"));
    }
};

QTEST_MAIN(TstCardRequest)
#include "tst_cardrequest.moc"
