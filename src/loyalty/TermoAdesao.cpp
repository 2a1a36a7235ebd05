/*
 * Provides everything the adhesion term needs: the ordered field values of its data line, the
 * contract date rule, the long date for the place-and-date line, and the printed layout. The
 * layout declares the TxtTermo pipeline with fourteen fields in the same order that camposTermo
 * returns them. It then places captions, fields, boxes, clauses and signature lines in one detail
 * band. Vertical positions are fixed numbers, except for the place-and-date line and the
 * signatures, which follow the clause count.
 */
#include "loyalty/TermoAdesao.h"

#include "printing/LayoutElements.h"

#include <QLocale>

namespace zx::fidelidade {

// The order here must match the pipeline's field list. Street and number are joined with ", ", so
// "Rua A" and "10" give "Rua A, 10". An invalid dataCadastro formats as an empty string.
QStringList camposTermo(const DadosTermo &d)
{
    return QStringList{d.estabelecimento,
                       d.cnpjEstab,
                       d.dataCadastro.toString(QStringLiteral("dd/MM/yyyy")),
                       d.cliente,
                       d.cpfCliente,
                       d.nascimento,
                       d.logradouro + QStringLiteral(", ") + d.numero,
                       d.cidade,
                       d.uf,
                       d.cep,
                       d.bairro,
                       d.contrato,
                       d.diaVencimento,
                       d.limite};
}

QDate dataContrato(const QString &emissao, const QDate &hoje)
{
    // The text is trimmed and then read strictly as day/month/year.
    const QDate d = QDate::fromString(emissao.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // An empty or malformed text falls back to today. Because the test is <=, an issue date on the
    // cutoff day itself also gives today.
    if (!d.isValid() || d <= QDate(2009, 6, 1))
        return hoje;
    return d;
}

QString dataPorExtenso(const QDate &d)
{
    // The locale is fixed to Brazilian Portuguese whatever the machine's locale is. The quoted
    // 'de' is printed literally between the day, the month and the year.
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(d, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
}

namespace {

using namespace layout;

// Each clause gets a fixed 11-unit-high box and 12 units of advance, so each added clause moves
// the place-and-date line and the signatures down by 12.
const QStringList kClausulas = {
    QStringLiteral("1. As informações cadastrais acima são verdadeiras, e qualquer alteração "
                   "delas será comunicada ao ESTABELECIMENTO."),
    QStringLiteral("2. O cartão e a senha são pessoais e intransferíveis; o CLIENTE responde "
                   "pelas compras autorizadas com o seu cartão e a sua senha."),
    QStringLiteral("3. As compras a crédito, até o limite acima, serão pagas no dia de vencimento "
                   "escolhido, na forma combinada com o ESTABELECIMENTO."),
    QStringLiteral("4. O atraso no pagamento permite o bloqueio do cartão até a regularização e a "
                   "cobrança dos encargos previstos em lei."),
    QStringLiteral("5. A perda, o roubo ou o extravio do cartão serão comunicados de imediato ao "
                   "ESTABELECIMENTO, que providenciará o bloqueio."),
    QStringLiteral("6. O limite pode ser revisto pelo ESTABELECIMENTO, com aviso ao CLIENTE; o "
                   "CLIENTE pode cancelar a adesão a qualquer momento, depois de quitar o saldo "
                   "devedor."),
};

} // namespace

ReportLayout rptTermoAdesao()
{
    ReportLayout L;
    L.name = QStringLiteral("rptTermoAdesao");
    L.hasPipeline = true;
    L.pipeline.name = QStringLiteral("TxtTermo");
    for (const char *f : {"Estabelecimento", "CNPJ_Estab", "Dta_Cadast", "Cliente", "CPF_Cliente",
                          "DtNasc", "Endereco", "Cidade", "UF", "CEP", "Bairro", "Contrato",
                          "Dia_Vcto", "Limite"})
        L.pipeline.fields.append(ReportField{QLatin1String(f)});

    const qreal w = 197; // A4 less the margins
    // The caption column is 44 wide, so a value starts at x = 46.
    const qreal cap = 44;
    ReportBand b;
    b.kind = ReportBand::Detail;
    b.height = 280; // one copy a page
    auto &e = b.elements;
    ReportElement titulo = text(QStringLiteral("TERMO DE ADESÃO"), QRectF(0, 4, w, 9), 14, true);
    e << aligned(titulo, Qt::AlignCenter);
    e << aligned(text(QStringLiteral("Cartão Fidelidade ZENTRIX"), QRectF(0, 13, w, 6), 10),
                 Qt::AlignCenter);

    // A single pair ends its field at w - 2 = 195. With a second pair at x2 = 116, the first field
    // is 68 wide and ends at 114, the second caption spans 116 to 150, and its field spans 150 to
    // 195.
    auto linha = [&](qreal y, const QString &c1, const QString &f1, qreal x2 = 0,
                     const QString &c2 = {}, const QString &f2 = {}) {
        const qreal fim1 = x2 > 0 ? x2 : w;
        e << text(c1, QRectF(2, y, cap, 6), 9, true)
          << field(f1, QRectF(2 + cap, y, fim1 - cap - 4, 6), 9);
        if (x2 > 0)
            e << text(c2, QRectF(x2, y, 34, 6), 9, true)
              << field(f2, QRectF(x2 + 34, y, w - x2 - 36, 6), 9);
    };
    // The box runs from 22 to 52 and encloses the three rows, the last of which ends at 47.
    e << box(QRectF(0, 22, w, 30));
    e << text(QStringLiteral("ESTABELECIMENTO"), QRectF(2, 23, w - 4, 6), 9, true);
    linha(29, QStringLiteral("Razão social:"), QStringLiteral("Estabelecimento"));
    linha(35, QStringLiteral("CNPJ:"), QStringLiteral("CNPJ_Estab"), 116, QStringLiteral("Contrato nº:"),
          QStringLiteral("Contrato"));
    linha(41, QStringLiteral("Data do cadastro:"), QStringLiteral("Dta_Cadast"));

    // The box runs from 56 to 112, which covers the limit row ending at 103.
    e << box(QRectF(0, 56, w, 56));
    e << text(QStringLiteral("CLIENTE"), QRectF(2, 57, w - 4, 6), 9, true);
    linha(63, QStringLiteral("Nome:"), QStringLiteral("Cliente"));
    linha(69, QStringLiteral("CPF:"), QStringLiteral("CPF_Cliente"), 116, QStringLiteral("Nascimento:"),
          QStringLiteral("DtNasc"));
    linha(75, QStringLiteral("Endereço:"), QStringLiteral("Endereco"));
    linha(81, QStringLiteral("Bairro:"), QStringLiteral("Bairro"), 116, QStringLiteral("CEP:"),
          QStringLiteral("CEP"));
    linha(87, QStringLiteral("Cidade:"), QStringLiteral("Cidade"), 116, QStringLiteral("UF:"),
          QStringLiteral("UF"));
    linha(97, QStringLiteral("Limite de crédito (R$):"), QStringLiteral("Limite"), 116,
          QStringLiteral("Vencimento (dia):"), QStringLiteral("Dia_Vcto"));

    ReportElement intro = text(
        QStringLiteral("Pelo presente termo, o CLIENTE acima identificado adere ao Cartão Fidelidade "
                       "oferecido pelo ESTABELECIMENTO na rede administrada por ZENTRIX "
                       "ADMINISTRAÇÃO LTDA, e declara conhecer e aceitar as obrigações a seguir, "
                       "assumidas perante o ESTABELECIMENTO e perante ZENTRIX ADMINISTRAÇÃO LTDA:"),
        QRectF(0, 118, w, 16), 9);
    intro.wordWrap = true;
    e << intro;
    // Clauses start just below the introduction, which ends at 134. With six clauses, y ends at
    // 208.
    qreal y = 136;
    for (const QString &c : kClausulas) {
        ReportElement p = text(c, QRectF(4, y, w - 4, 11), 9);
        p.wordWrap = true;
        e << p;
        y += 12;
    }
    // The label starts empty and is filled by name when the report runs. Here it sits at 216.
    e << aligned(label(QStringLiteral("lblLocalData"), {}, QRectF(0, y + 8, w, 6), 9),
                 Qt::AlignRight | Qt::AlignVCenter);
    // The signature lines sit 32 units below the place-and-date line, at 248 with six clauses. The
    // captions end at 255, inside the 280-high band.
    const qreal ass = y + 40;
    // Two 85-wide rules, at x 4 and 108, leave 19 units between them.
    e << line(QRectF(4, ass, 85, 0.5)) << line(QRectF(108, ass, 85, 0.5));
    e << aligned(text(QStringLiteral("Assinatura do Cliente"), QRectF(4, ass + 1, 85, 6), 9),
                 Qt::AlignCenter)
      << aligned(text(QStringLiteral("Assinatura Gerente Loja (carimbo Loja)"),
                      QRectF(108, ass + 1, 85, 6), 9),
                 Qt::AlignCenter);
    // The layout has this single detail band.
    L.bands << b;
    return L;
}

} // namespace zx::fidelidade
