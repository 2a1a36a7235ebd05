/*
 * Builds the membership card on the shared FichaCadastral base: a grid of caption and edit pairs
 * for the holder, the sponsor group and the send button, stacked in one vertical layout. The
 * nickname and the term button are created but kept hidden. The card's descriptors are set, and
 * the data is then loaded as the last step of the constructor. For the rest of its work the card
 * depends on its base, overriding only two things: the value that travels with an insert and the
 * limit that is asked for.
 */
#include "loyalty/TFrmCadFidelidQOVA.h"

#include "loyalty/DescritoresFicha.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zx {

using namespace fidelidade;

TFrmCadFidelidQOVA::TFrmCadFidelidQOVA(const QString &cnpj, const QString &cpf, Twc &wc, TDM &dm,
                                       QWidget *parent)
    : FichaCadastral(cnpj, cpf, wc, dm, parent)
{
    setObjectName(QStringLiteral("FrmCadFidelidQOVA"));
    resize(720, 304); // wider than the design, for today's fonts

    auto *titular = new QGroupBox(QStringLiteral("Dados Cadastrais do Titular:"), this);
    auto *g = new QGridLayout(titular);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    // Each pair puts the caption in column col and the edit in col + 1, spanning span columns. The
    // caption is made the edit's buddy, so its mnemonic moves focus to the edit. The caption is
    // returned so the caller can hide it.
    auto par = [g](int row, int col, const QString &rotulo, QLineEdit *e, int span = 1) {
        auto *l = new QLabel(rotulo);
        l->setBuddy(e);
        g->addWidget(l, row, col);
        g->addWidget(e, row, col + 1, 1, span);
        return l;
    };
    // With six grid columns, a span of 3 from column 1 covers columns 1 to 3, which leaves columns
    // 4 and 5 for a second pair on the same row.
    par(0, 0, QStringLiteral("Nome:"), campo("edtNome"), 3);
    // The nickname exists on this card too, but members are not asked for it.
    QLineEdit *apelido = campo("EdtApelido");
    // Hiding the returned caption and then the edit keeps the nickname control on the card but off
    // screen.
    par(0, 4, QStringLiteral("Apelido:"), apelido)->hide();
    apelido->hide();
    par(1, 0, QStringLiteral("Endereço:"), campo("edtLograrTit"), 3);
    par(1, 4, QStringLiteral("Nº:"), campo("edtNumerTit"));
    par(2, 0, QStringLiteral("Bairro:"), campo("EdtBairroTit"));
    par(2, 2, QStringLiteral("Cidade:"), campo("EdtCidadTit"));
    par(2, 4, QStringLiteral("UF:"), campo("edtEstadTit"));
    par(3, 0, QStringLiteral("CEP:"), campo("EdtCepTit"));
    par(3, 2, QStringLiteral("Fone 1:"), campo("edtFone1Tit"));
    par(3, 4, QStringLiteral("Fone 2:"), campo("edtFone2Tit"));
    par(4, 0, QStringLiteral("Celular:"), campo("EdtCelTit"));
    par(4, 2, QStringLiteral("E-mail:"), campo("EdtEmailTit", false), 3);
    par(5, 0, QStringLiteral("CPF:"), campo("edtCPFCad"));
    par(5, 2, QStringLiteral("Nascimento:"), campo("edtDtNascCad"));
    par(5, 4, QStringLiteral("Identidade:"), campo("EdtIdentid"));
    // A span of 5 from column 1 fills the row to column 5, giving the congregation the full width.
    par(6, 0, QStringLiteral("Congregação:"), campo("EdtRef1"), 5);

    // The term belongs to the credit card; this card has the button but never shows it.
    auto *imp = new QPushButton(QStringLiteral("Imprimir Termo de Adesão"), this);
    imp->setObjectName(QStringLiteral("BtnImpContr"));
    imp->hide();

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The stretch before it pushes the base's send button to the right edge.
    botoes->addWidget(botaoEnviar());
    // Handing this to the constructor makes it the card's layout. The holder group comes first,
    // then the sponsor group, then the button row.
    auto *v = new QVBoxLayout(this);
    v->addWidget(titular);
    v->addWidget(grupoPatrocinador());
    v->addLayout(botoes);

    // The descriptors are given only after every campo() control exists, and carrega() runs last.
    setDescritores(descritorFuncionario(cnpj), descritorDadCompParceira(cnpj));
    carrega();
}

QList<ValorExtra> TFrmCadFidelidQOVA::extrasInsercao() const
{
    // Only inserts carry this constant column value, because alterations get no extras from this
    // class.
    return {{QStringLiteral("CNPJ3_REFER"), QStringLiteral("16/08/2010")}};
}

QString TFrmCadFidelidQOVA::limitePedido() const
{
    // The limit is written in Brazilian decimal notation, so new members ask for a zero limit.
    return QStringLiteral("0,00");
}

} // namespace zx
