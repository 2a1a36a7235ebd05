// zxtool boleto: the bar code, digitable line, due-date factor and free field of a bank
// 001 slip, computed as the station prints it; optionally the slip form as a PDF.
#include "Command.h"

#include <QHash>

#include "common/core/DateText.h"
#include "common/core/Money.h"
#include "slips/EBoleto.h"
#include "slips/LinhaBoleto.h"
#include "slips/PreenchimentoBoleto.h"
#include "slips/TFrmVisuBoleto.h"

namespace {

// Printed after every argument error. The parser below accepts only the options named in `known`,
// so this text is the whole interface.
const char kUsage[]
    = "usage: zxtool boleto --convenio N --nosso N --vencimento dd/mm/yyyy --valor V\n"
      "                     [--agencia N] [--conta N] [--carteira NN] [--pdf FILE]\n"
      "  agency and account as the slip record holds them, their check character last\n"
      "  (blank: the station's defaults); VALOR 1.234,56 or 1234.56; carteira 18 unless given\n";

int run(const QStringList &args, zxtool::Io &io)
{
    // Arguments are read strictly in pairs, option then value. A name outside this list, or an
    // option left last with no value, stops the command with exit 2.
    static const QStringList known = { "--convenio", "--nosso", "--vencimento", "--valor",
        "--agencia", "--conta", "--carteira", "--pdf" };
    QHash<QString, QString> opt;
    for (int i = 0; i < args.size(); i += 2) {
        if (!known.contains(args.at(i)) || i + 1 >= args.size()) {
            io.err << "zxtool boleto: unexpected " << args.at(i) << "\n" << kUsage;
            return 2;
        }
        // QHash::insert replaces an existing key, so a repeated option keeps its last value:
        // "--valor 10 --valor 20" uses 20.
        opt.insert(args.at(i), args.at(i + 1));
    }
    // Only these four are checked; agência, conta and carteira may be absent and are then read as
    // empty strings by opt.value.
    for (const char *required : { "--convenio", "--nosso", "--vencimento", "--valor" })
        if (!opt.contains(QLatin1String(required))) {
            io.err << "zxtool boleto: " << required << " is required\n" << kUsage;
            return 2;
        }
    const QDate vencimento = zx::funcao::parseData(opt.value("--vencimento"));
    const std::optional<zx::Money> valor = zx::Money::parse(opt.value("--valor"));
    // Both values are parsed before either is reported. When both are bad, only the date is named,
    // because `problem` tests the date first.
    if (!vencimento.isValid() || !valor) {
        const QString problem = vencimento.isValid()
            ? QStringLiteral("not an amount: ") + opt.value("--valor")
            : QStringLiteral("not a date: ") + opt.value("--vencimento");
        io.err << "zxtool boleto: " << problem << "\n" << kUsage;
        return 2;
    }

    // The same filling as a slip record read from the server.
    zx::RegistroBoleto r;
    r.BANCO_BOLET = QStringLiteral("001");
    r.REMES_ENVIA = QStringLiteral("1");
    // The due date goes into the record as the text typed. The parsed QDate above only proved it
    // readable.
    r.VENCI_BOLET = opt.value("--vencimento");
    r.AGENC_BOLET = opt.value("--agencia");
    r.CONTA_BOLET = opt.value("--conta");
    r.CONVE_BOLET = opt.value("--convenio");
    zx::TBoleto boleto;
    zx::preencheBoleto(boleto, r, opt.value("--nosso"));
    // Assigned after preencheBoleto, so the parsed amount is the one Preparar works from, whatever
    // the filling left in Valor.
    boleto.Valor = *valor;
    if (opt.contains("--carteira"))
        boleto.Carteira = opt.value("--carteira");
    // A failure in Preparar arrives as EBoleto and ends with exit 1, kept apart from exit 2 for
    // bad arguments.
    try {
        boleto.Preparar();
    } catch (const zx::EBoleto &e) {
        io.err << e.message() << "\n";
        return 1;
    }
    const zx::TDadosGerados &d = boleto.DadosGerados();
    // Four tab-separated name/value lines, all read from the slip after Preparar has built them.
    io.out << "barcode\t" << d.CodigoBarras << "\n"
           << "linha\t" << d.LinhaDigitavel << "\n"
           << "fator\t" << boleto.FatorVencimento() << "\n"
           << "campo_livre\t" << boleto.CampoLivre() << "\n";
    // The PDF is written after the lines are printed. If it cannot be saved, the exit status is 1
    // even though stdout already holds the data.
    if (opt.contains("--pdf")) {
        // No payer: the boxes of the payer stay empty.
        const zx::TFrmVisuBoleto form(boleto, zx::LinhaBoleto::calcula(boleto, {}));
        if (!form.savePdf(opt.value("--pdf"))) {
            io.err << "zxtool boleto: cannot write " << opt.value("--pdf") << "\n";
            return 1;
        }
    }
    return 0;
}

// Not flagged core (core defaults to false), so zxtool hands this command to zxtool-gui, which
// runs it under a widget application.
zxtool::Registrar reg({ QStringLiteral("boleto"),
    QStringLiteral("boleto --convenio N --nosso N --vencimento D --valor V ..."),
    QStringLiteral("bank 001 slip: bar code, digitable line, factor, free field [--pdf FILE]"),
    run });

} // namespace
