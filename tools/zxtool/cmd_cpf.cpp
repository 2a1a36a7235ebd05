// zxtool cpf: checks and formats CPF and CNPJ numbers.
#include "Command.h"

#include "common/core/Identifiers.h"

namespace {

// Every value is checked and printed, even after an invalid one. The exit status is 0 only when
// all are valid, 1 when any is invalid, and 2 when no value was given.
int run(const QStringList &args, zxtool::Io &io)
{
    using zx::funcao::CpfCnpjVerdict;
    if (args.isEmpty()) {
        io.err << "usage: zxtool cpf VALUE...\n";
        return 2;
    }
    bool allValid = true;
    for (const QString &value : args) {
        const CpfCnpjVerdict v = zx::funcao::checkCnpjCpf(value);
        QString kind, verdict;
        // Maps each verdict to its kind word and verdict word. TooLong has no kind, so "-" fills
        // that column.
        switch (v) {
        case CpfCnpjVerdict::ValidCpf:
            kind = "CPF";
            verdict = "valid";
            break;
        case CpfCnpjVerdict::ValidCnpj:
            kind = "CNPJ";
            verdict = "valid";
            break;
        case CpfCnpjVerdict::InvalidCpf:
            kind = "CPF";
            verdict = "invalid";
            break;
        case CpfCnpjVerdict::InvalidCnpj:
            kind = "CNPJ";
            verdict = "invalid";
            break;
        case CpfCnpjVerdict::TooLong:
            kind = "-";
            verdict = "invalid (more than 14 digits)";
            break;
        }
        // Once any value fails, allValid stays false for the rest of the loop.
        allValid = allValid && zx::funcao::isValid(v);
        const QString formatted
            = v == CpfCnpjVerdict::TooLong ? QStringLiteral("-") : zx::funcao::FmtCNPJ_CPF(value);
        io.out << value << "\t" << kind << "\t" << verdict << "\t" << formatted << "\n";
    }
    return allValid ? 0 : 1;
}

// Flagged core, so it runs in zxtool without the widget libraries.
zxtool::Registrar reg({ QStringLiteral("cpf"), QStringLiteral("cpf VALUE..."),
    QStringLiteral("check CPF/CNPJ: kind, valid/invalid, formatted (exit 1: invalid)"), run, true });

} // namespace
