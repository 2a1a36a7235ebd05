/*
 * Turns a prepared slip into the thirteen texts of the slip form, and describes them as the
 * report's pipeline.
 */
#include "slips/LinhaBoleto.h"

namespace zx {

namespace {
const QString kData = QStringLiteral("dd/MM/yyyy");
} // namespace

LinhaBoleto LinhaBoleto::calcula(const TBoleto &b, const TextosSacado &sacado)
{
    LinhaBoleto l;
    l.DESCR_CEDEN = b.Cedente.Nome;
    l.DESCR_SACAD = sacado.nome;
    l.CNPJ_SACAD = sacado.cnpj;
    l.END1_SACAD = sacado.endereco1;
    l.END2_SACAD = sacado.endereco2;
    l.LINHA_DIGIT = b.DadosGerados().LinhaDigitavel;
    l.DATA_EMISS = b.DataDocumento.toString(kData);
    // The processing date printed is the emission date itself.
    l.DATA_PROCE = l.DATA_EMISS;
    l.NUMER_DOCUM = b.Documento;
    l.VENCI_BOLET = b.Vencimento.toString(kData);
    l.NOSSO_NUMER = b.DadosGerados().NossoNumeroFormatado;
    l.VALOR_BOLET = b.Valor.format(2, true);
    l.INSTR_BOLET = instrucoesBoleto(b);
    return l;
}

ReportPipeline LinhaBoleto::pipeline()
{
    ReportPipeline p;
    p.name = QStringLiteral("dsBoleto");
    // The order and sizes here must match the valores array in registro(). Values are paired with
    // fields by position, and both lists hold thirteen entries.
    const QList<QPair<const char *, int>> campos = { { "DESCR_SACAD", 60 }, { "CNPJ_SACAD", 20 },
        { "END1_SACAD", 60 }, { "END2_SACAD", 60 }, { "LINHA_DIGIT", 100 }, { "DATA_EMISS", 20 },
        { "DATA_PROCE", 20 }, { "NUMER_DOCUM", 20 }, { "VENCI_BOLET", 20 }, { "NOSSO_NUMER", 30 },
        { "VALOR_BOLET", 20 }, { "INSTR_BOLET", 150 }, { "DESCR_CEDEN", 60 } };
    for (const auto &[nome, tamanho] : campos)
        p.fields.append({ QLatin1String(nome), false, tamanho });
    return p;
}

ReportData::Record LinhaBoleto::registro() const
{
    const QString valores[]
        = { DESCR_SACAD, CNPJ_SACAD, END1_SACAD, END2_SACAD, LINHA_DIGIT, DATA_EMISS, DATA_PROCE,
              NUMER_DOCUM, VENCI_BOLET, NOSSO_NUMER, VALOR_BOLET, INSTR_BOLET, DESCR_CEDEN };
    const ReportPipeline p = pipeline();
    ReportData::Record r;
    for (qsizetype i = 0; i < p.fields.size(); ++i)
        r.append({ valores[i].left(p.fields.at(i).maxLength), {} });
    return r;
}

} // namespace zx
