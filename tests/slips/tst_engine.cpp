// The slip engine: check digits, bar code, digitable line, due-date factor and bank
// 001's free field, and the refusals with their messages.
#include "slips/BoletoFuncoes.h"
#include "slips/CodigoBarras.h"
#include "slips/EBoleto.h"
#include "slips/TBoleto.h"

#include <QTest>

using namespace zx;

namespace {

// A bank 001 slip with agency 3064 and payee code 000000045871, where only the agreement, number,
// due date and amount vary; an amount that does not parse becomes a default Money.
TBoleto boleto001(
    const QString &convenio, const QString &nosso, const QDate &vencimento, const QString &valor)
{
    TBoleto b;
    b.Cedente.CodigoBanco = QStringLiteral("001");
    b.Cedente.Agencia = QStringLiteral("3064");
    b.Cedente.CodigoCedente = QStringLiteral("000000045871");
    b.Cedente.Banco001.Convenio = convenio;
    b.NossoNumero = nosso;
    b.Vencimento = vencimento;
    b.Valor = Money::parse(valor).value_or(Money());
    return b;
}

// Runs Preparar and returns the EBoleto message, or an empty string when it succeeds; any other
// exception is not caught here.
QString erroDe(TBoleto &b)
{
    try {
        b.Preparar();
    } catch (const EBoleto &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TstEngine : public QObject {
    Q_OBJECT
private slots:
    // Each row names a function, its input, an extra number (the highest weight for Modulo11, the
    // width for FormatarComZeros, unused otherwise) and the expected text.
    void funcoes_data()
    {
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<int>("arg");
        QTest::addColumn<QString>("esperado");
        // Modulus 10: a product of 10 or more counts as product - 9.
        QTest::newRow("m10 001900000") << "Modulo10"
                                       << "001900000" << 0 << "9";
        // 0019 from the right: 9x2=18 counts as 9, then 1, 0, 0; the sum is 10, rest 0, and 10-0
        // gives 0.
        QTest::newRow("m10 0019, rest 0") << "Modulo10"
                                          << "0019" << 0 << "0";
        // 0287146500 sums to 33, rest 3, giving 7, the second field's check digit in the lines
        // below.
        QTest::newRow("m10 free field part") << "Modulo10"
                                             << "0287146500" << 0 << "7";
        // Modulus 11: weights back to 2 after the highest one.
        QTest::newRow("m11 0123") << "Modulo11"
                                  << "0123" << 9 << "6";
        // 6x2=12 leaves rest 1; 11-1 would be 10, so the digit is 0.
        QTest::newRow("m11 rest 1 gives 0") << "Modulo11"
                                            << "6" << 9 << "0";
        // Eight ones with weights 2 to 9 sum to 44, rest 0, so 0.
        QTest::newRow("m11 rest 0 gives 0") << "Modulo11"
                                            << "11111111" << 9 << "0";
        // A ninth one gets weight 2 again: the sum is 46, rest 2, digit 9.
        QTest::newRow("m11 weight 2 again after 9") << "Modulo11"
                                                    << "111111111" << 9 << "9";
        // With 7 as the highest weight the sum is 2+3+4+5+6+7+2+3=32, rest 10, and 11-10=1; the
        // Resto row below keeps the 10.
        QTest::newRow("m11 highest weight 7") << "Modulo11"
                                              << "11111111" << 7 << "1";
        QTest::newRow("m11 rest wanted") << "Modulo11Resto"
                                         << "0123" << 9 << "5";
        QTest::newRow("m11 rest 10 wanted") << "Modulo11Resto"
                                            << "11111111" << 7 << "10";
        // Digits 1,7,8,5,4 from the right weigh 2 to 6 and sum to 104, rest 5, digit 6, the -6
        // after the payee code in AgenciaCodigoCedente.
        QTest::newRow("m11 payee code") << "Modulo11"
                                        << "000000045871" << 9 << "6";
        // Bar code digit: rest 0, 1 and 10 all give 1 (never 0, never 10).
        QTest::newRow("dac rest 1") << "DigitoCodigoBarras"
                                    << "00190147800000001030000002871465000000100218" << 0 << "1";
        QTest::newRow("dac rest 0") << "DigitoCodigoBarras"
                                    << "00190147800000001150000002871465000000100218" << 0 << "1";
        QTest::newRow("dac rest 10") << "DigitoCodigoBarras"
                                     << "00190147800000001060000002871465000000100218" << 0 << "1";
        // Position 4 holds 9 here instead of the real digit; the result 3 shows that this position
        // is left out of the sum.
        QTest::newRow("dac ignores its own place")
            << "DigitoCodigoBarras"
            << "00199147800001234560000002871465000000100218" << 0 << "3";
        // Blanks are trimmed before padding on the left; a longer text keeps its leftmost
        // characters.
        QTest::newRow("zeros: trimmed and padded") << "FormatarComZeros"
                                                   << " 12 " << 5 << "00012";
        QTest::newRow("zeros: longer text cut") << "FormatarComZeros"
                                                << "123456" << 4 << "1234";
        QTest::newRow("zeros: exact") << "FormatarComZeros"
                                      << "1234" << 4 << "1234";
    }
    void funcoes()
    {
        QFETCH(QString, funcao);
        QFETCH(QString, entrada);
        QFETCH(int, arg);
        QFETCH(QString, esperado);
        QString obtido;
        // Any name not matched in this chain runs FormatarComZeros.
        if (funcao == u"Modulo10")
            obtido = Modulo10(entrada);
        else if (funcao == u"Modulo11")
            obtido = Modulo11(entrada, arg);
        else if (funcao == u"Modulo11Resto")
            obtido = Modulo11(entrada, arg, true);
        else if (funcao == u"DigitoCodigoBarras")
            obtido = DigitoCodigoBarras(entrada);
        else
            obtido = FormatarComZeros(entrada, arg);
        QCOMPARE(obtido, esperado);
    }

    // One slip per row: its bar code, line, factor and free field, or the refusal.
    void preparar_data()
    {
        // codigoCedente and banco default to cc and b. erro is empty for a slip that must succeed;
        // barras, linha and fator are empty for a refusal.
        QTest::addColumn<QString>("convenio");
        QTest::addColumn<QString>("nosso");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("codigoCedente");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("barras");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("fator");

        const QString c7 = QStringLiteral("2871465");
        const QString n = QStringLiteral("0000001002");
        const QString cc = QStringLiteral("000000045871");
        const QString b = QStringLiteral("001");
        // ok fixes number 0000001002, the payee code and bank 001, and expects no error.
        auto ok = [&](const char *name, const QString &conv, const QDate &d, const QString &valor,
                      const char *barras, const char *linha, const char *fator) {
            QTest::newRow(name) << conv << n << d << valor << cc << b << QString() << barras
                                << linha << fator;
        };
        // erro leaves the outputs empty; codCed and banco replace the defaults only when they are
        // given.
        auto erro = [&](const char *name, const QString &conv, const QString &nosso, const QDate &d,
                        const QString &valor, const QString &msg, const QString &codCed = {},
                        const QString &banco = {}) {
            QTest::newRow(name) << conv << nosso << d << valor << (codCed.isEmpty() ? cc : codCed)
                                << (banco.isEmpty() ? b : banco) << msg << QString() << QString()
                                << QString();
        };

        // The due-date factor counts from 0000 on 07/10/1997.
        ok("factor 0000 on 07/10/1997", c7, QDate(1997, 10, 7), "100,00",
            "00193000000000100000000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 3 00000000010000", "0000");
        ok("last factor 9999 on 21/02/2025", c7, QDate(2025, 2, 21), "650,00",
            "00191999900000650000000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 1 99990000065000", "9999");
        // After 9999 the factor wraps to 1000 on the next day.
        ok("22/02/2025 starts again at 1000", c7, QDate(2025, 2, 22), "650,00",
            "00197100000000650000000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 7 10000000065000", "1000");
        // 15/06/2026 is 478 days after 22/02/2025, so 1478. 1.234,5699 is cut to 123456 cents. The
        // bar code is 001, 9, check digit 3, 1478, 0000123456, then the free field 000000 2871465
        // 0000001002 18.
        ok("due in 2026, amount cut not rounded", c7, QDate(2026, 6, 15), "1.234,5699",
            "00193147800001234560000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 3 14780000123456", "1478");
        ok("due in 2027", c7, QDate(2027, 3, 10), "489,90",
            "00196174600000489900000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 6 17460000048990", "1746");
        // 22/02/2025 plus 9000 days brings the factor back to 1000.
        ok("9000 days later it starts again", c7, QDate(2049, 10, 14), "1,00",
            "00198100000000001000000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 8 10000000000100", "1000");
        ok("bar code digit of rest 1 is 1", c7, QDate(2026, 6, 15), "1,03",
            "00191147800000001030000002871465000000100218",
            "00190.00009 02871.465007 00001.002187 1 14780000000103", "1478");
        // The free field is the 6-digit agreement, the number padded to 17 digits, then 21: 287146
        // 00000000000001002 21.
        ok("6-digit agreement: 17-digit number and 21", "287146", QDate(2026, 1, 5), "50,00",
            "00198131700000050002871460000000000000100221",
            "00192.87143 60000.000004 00001.002211 8 13170000005000", "1317");
        // The free field is agreement 1234, the number padded to 0001002, agency 3064, payee code
        // 00045871 and 18. The payee code is given as 8 digits because 12 would make the field too
        // long, as a refusal below shows.
        QTest::newRow("4-digit agreement: agency, payee code and portfolio as given")
            << "1234"
            << "1002" << QDate(2026, 1, 5) << "50,00"
            << "00045871" << b << QString() << "00193131700000050001234000100230640004587118"
            << "00191.23405 00100.230648 00045.871183 3 13170000005000"
            << "1317";

        // One day before 07/10/1997 is refused.
        erro("due the day before factor 0000", c7, n, QDate(1997, 10, 6), "100,00",
            QStringLiteral("O vencimento do boleto deve ser superior à 7-Outubro-1997"));
        erro("8-digit agreement", "28714651", n, QDate(2026, 1, 5), "100,00",
            QStringLiteral("UNIT preparada apenas para convenios de até 7 dígitos!"));
        erro("no agreement", "", n, QDate(2026, 1, 5), "100,00",
            QStringLiteral("É necessário informar o convênio!"));
        erro("7-digit agreement, 11-character number", c7, "12345678901", QDate(2026, 1, 5),
            "100,00",
            QStringLiteral("O tamanho do NossoNúmero não pode ser maior que 10 caracteres!"));
        erro("4-digit agreement, 8-character number", "1234", "12345678", QDate(2026, 1, 5),
            "100,00",
            QStringLiteral("O tamanho do NossoNúmero não pode ser maior que 7 caracteres!"));
        erro("no slip number", c7, "  ", QDate(2026, 1, 5), "100,00",
            QStringLiteral("Nosso Número não informado!"));
        erro("no due date", c7, n, QDate(), "100,00",
            QStringLiteral("Data de vencimento não informada!"));
        erro("no amount", c7, n, QDate(2026, 1, 5), "0,00",
            QStringLiteral("Valor do boleto não informado!"));
        erro("bank without rules", c7, n, QDate(2026, 1, 5), "100,00",
            QStringLiteral("Classe não definida para o banco \"237\""), {}, "237");
        // No free-field layout: a bar code of another length than 44 is refused.
        erro("5-digit agreement", "28714", n, QDate(2026, 1, 5), "100,00",
            QStringLiteral("O campo livre do código de barras deve ter 25 dígitos: \"\"!"));
        // With a 12-digit payee code the free field becomes 29 characters: 1234 0001002 3064
        // 000000045871 18.
        erro("4-digit agreement with a 12-digit payee code", "1234", "1002", QDate(2026, 1, 5),
            "100,00",
            QStringLiteral("O campo livre do código de barras deve ter 25 dígitos: "
                           "\"12340001002306400000004587118\"!"));
        // This free field is 25 characters long but holds a letter, and it is still refused, so
        // the check counts digits.
        erro("letters in the slip number", c7, "12A", QDate(2026, 1, 5), "100,00",
            QStringLiteral("O campo livre do código de barras deve ter 25 dígitos: "
                           "\"0000002871465000000012A18\"!"));
        // 100.000.000,00 needs eleven digits of cents, one more than the ten the bar code holds.
        erro("amount beyond ten digits", c7, n, QDate(2026, 1, 5), "100.000.000,00",
            QStringLiteral("Valor do boleto inválido para o código de barras!"));
        // A negative amount is refused with the same message.
        erro("negative amount", c7, n, QDate(2026, 1, 5), "-10,00",
            QStringLiteral("Valor do boleto inválido para o código de barras!"));
    }
    void preparar()
    {
        QFETCH(QString, convenio);
        QFETCH(QString, nosso);
        QFETCH(QDate, vencimento);
        QFETCH(QString, valor);
        QFETCH(QString, codigoCedente);
        QFETCH(QString, banco);
        QFETCH(QString, erro);
        QFETCH(QString, barras);
        QFETCH(QString, linha);
        QFETCH(QString, fator);
        TBoleto b = boleto001(convenio, nosso, vencimento, valor);
        // The payee code and bank are set after boleto001, so a row can change them.
        b.Cedente.CodigoCedente = codigoCedente;
        b.Cedente.CodigoBanco = banco;
        QCOMPARE(erroDe(b), erro);
        if (!erro.isEmpty())
            return;
        QCOMPARE(b.DadosGerados().CodigoBarras, barras);
        QCOMPARE(b.DadosGerados().LinhaDigitavel, linha);
        QCOMPARE(b.FatorVencimento(), fator);
        // The first 19 digits are 001, the Moeda digit 9, the check digit, four factor digits and
        // ten amount digits; the free field is the 25 digits after them.
        QCOMPARE(b.CampoLivre(), barras.mid(19));
        // Without dots and blanks the line has 47 digits, the length that codeOfLine requires.
        QCOMPARE(QString(b.DadosGerados().LinhaDigitavel).remove(u'.').remove(u' ').size(), 47);
    }

    // With a 7-digit agreement the formatted number is the agreement, the 10-digit number, a dash
    // and a check digit; with 6 digits it is the agreement and 11 digits, with no dash.
    void textosGerados_data()
    {
        QTest::addColumn<QString>("convenio");
        QTest::addColumn<QString>("nossoFormatado");
        QTest::newRow("7 digits: agreement, number, check digit") << "2871465"
                                                                  << "28714650000001002-9";
        QTest::newRow("6 digits: agreement and 11 digits") << "287146"
                                                           << "28714600000001002";
    }
    void textosGerados()
    {
        QFETCH(QString, convenio);
        QFETCH(QString, nossoFormatado);
        TBoleto b = boleto001(convenio, "1002", QDate(2026, 1, 5), "10,00");
        b.Preparar();
        QCOMPARE(b.DadosGerados().NossoNumeroFormatado, nossoFormatado);
        // Agency, payee code and the payee code's Modulo11 digit 6.
        QCOMPARE(b.DadosGerados().AgenciaCodigoCedente, QStringLiteral("3064/000000045871-6"));
        QCOMPARE(b.DadosGerados().NomeBanco, QStringLiteral("Banco Brasil"));
        QCOMPARE(b.DadosGerados().CodigoBancoComDigito, QStringLiteral("001-9"));
        // Preparar also fills Especie, Aceite and Carteira.
        QCOMPARE(b.Especie, QStringLiteral("R$"));
        QCOMPARE(b.Aceite, QStringLiteral("N"));
        QCOMPARE(b.Carteira, QStringLiteral("18"));
    }

    // When Preparar throws, the bar code, line and free field from the previous success stay in
    // place.
    void falhaMantemResultadoAnterior()
    {
        TBoleto b = boleto001("2871465", "1002", QDate(2026, 6, 15), "1.234,56");
        b.Preparar();
        const TDadosGerados antes = b.DadosGerados();
        const QString campo = b.CampoLivre();
        // 1990 falls before factor 0000, so this Preparar is refused.
        b.Vencimento = QDate(1990, 1, 1);
        QVERIFY(!erroDe(b).isEmpty());
        QCOMPARE(b.DadosGerados().CodigoBarras, antes.CodigoBarras);
        QCOMPARE(b.DadosGerados().LinhaDigitavel, antes.LinhaDigitavel);
        QCOMPARE(b.CampoLivre(), campo);
    }

    // Limpar clears the slip's own data and sets Moeda back to 9 but keeps Cedente and Sacado;
    // LimparTudo clears those as well and sets Pessoa back to pJuridica.
    void limpar()
    {
        TBoleto b = boleto001("2871465", "1002", QDate(2026, 6, 15), "10,00");
        b.Sacado.Nome = QStringLiteral("ANA");
        b.Sacado.Pessoa = TPessoa::pFisica;
        // Moeda is set to 8 so the test can see Limpar reset it.
        b.Moeda = QLatin1Char('8');
        b.Preparar();
        b.Limpar();
        QVERIFY(b.NossoNumero.isEmpty() && !b.Vencimento.isValid() && b.Valor.isZero());
        QVERIFY(b.Carteira.isEmpty() && b.Especie.isEmpty() && b.CampoLivre().isEmpty());
        QCOMPARE(b.Moeda, QChar(u'9'));
        QCOMPARE(b.Cedente.Banco001.Convenio, QStringLiteral("2871465"));
        QCOMPARE(b.Sacado.Nome, QStringLiteral("ANA"));
        b.LimparTudo();
        QVERIFY(b.Cedente.Banco001.Convenio.isEmpty() && b.Cedente.Agencia.isEmpty());
        QVERIFY(b.Sacado.Nome.isEmpty());
        QCOMPARE(b.Sacado.Pessoa, TPessoa::pJuridica);
    }

    void i25_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("padrao");
        // 1 = 10001 as bars, 2 = 01001 as spaces, interleaved: 10 01 00 00 11.
        QTest::newRow("one pair") << "12"
                                  << "0000"
                                     "1001000011"
                                     "100";
        // "123" encodes the same as "0123", the padded even-length code.
        QTest::newRow("odd length gets a leading zero")
            << "123" << CodificarI25(QStringLiteral("0123"));
        // Any character that is not a digit gives the text Erro.
        QTest::newRow("a letter") << "12A4"
                                  << "Erro";
        QTest::newRow("a blank") << "12 4"
                                 << "Erro";
    }
    void i25()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, padrao);
        QCOMPARE(CodificarI25(codigo), padrao);
    }

    void i25DoBoleto()
    {
        TBoleto b = boleto001("2871465", "1002", QDate(2026, 6, 15), "1.234,56");
        b.Preparar();
        // CodificarI25(b) encodes the 44-digit bar code that Preparar produced.
        const QString p = CodificarI25(b);
        // 22 pairs of 10 elements between start and stop; 405 narrow widths at 1:3.
        QCOMPARE(p.size(), 4 + 220 + 3);
        QVERIFY(p.startsWith(u"0000") && p.endsWith(u"100"));
        const QImage img = DesenharCodigoBarras(b);
        // One pixel per narrow width, 50 pixels high.
        QCOMPARE(img.size(), QSize(405, 50));
    }

    void desenho()
    {
        // The pattern for "12" is 4 + 18 + 5 = 27 narrow widths, and a wide element takes three
        // pixels.
        const QImage img = DesenharCodigoBarras(CodificarI25(QStringLiteral("12")));
        QCOMPARE(img.size(), QSize(4 + 18 + 5, 50));
        // start: narrow bar, narrow space, narrow bar, narrow space; then the wide bar of 1.
        QString obtido;
        // Row 25 is read across, with dark pixels as # and light pixels as .
        for (int x = 0; x < img.width(); ++x)
            obtido += qGray(img.pixel(x, 25)) < 128 ? u'#' : u'.';
        // In the pair, bars 1 0 0 0 1 and spaces 0 1 0 0 1 interleave as ###, ., #, ..., #, ., #,
        // ., ###, ...; the stop is a wide bar, a narrow space and a narrow bar.
        QCOMPARE(obtido,
            QStringLiteral("#.#."
                           "###.#...#.#.###..."
                           "###.#"));
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(img.pixel(x, 0), img.pixel(x, 49)); // full-height lines

        // Given the text Erro, the function draws the word instead of bars: dark pixels appear in
        // the top-left 40 by 20 and none on row 45.
        const QImage erro = DesenharCodigoBarras(QStringLiteral("Erro"));
        QCOMPARE(erro.height(), 50);
        int escuros = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                escuros += qGray(erro.pixel(x, y)) < 128;
        QVERIFY2(escuros > 10, "the word is at the top-left corner");
        for (int x = 0; x < erro.width(); ++x)
            QVERIFY(qGray(erro.pixel(x, 45)) > 128);
    }
};

QTEST_MAIN(TstEngine)
#include "tst_engine.moc"
