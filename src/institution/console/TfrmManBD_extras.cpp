// "Configurações Extras" and the receipt: the station's segment, the local tables, a
// new company's records on the server and a merchant's integration code.
#include "institution/console/TfrmManBD.h"

#include "institution/console/ConsoleChecks.h"
#include "institution/console/ConsoleSql.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/Money.h"
#include "common/core/TextHelpers.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "slips/ReciboPagamento.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zx {

void TfrmManBD::btnAlterarClick()
{
    StationSettings().setIdSeg(QString::number(RGSegmento->itemIndex()));
}

void TfrmManBD::btnAtualBDClick()
{
    if (!m_dm.criaTabelas())
        MsgErro(m_dm.ultimoErro());
}

void TfrmManBD::BtnImpReciboClick()
{
    // The typed value goes through funcao::FmtNr before Money::parse; when that gives no value,
    // the error is shown, focus goes back to the value field and no receipt is printed.
    const std::optional<Money> valor = Money::parse(funcao::FmtNr(EdtVlrRec->text()));
    if (!valor) {
        Platform::dialogs().message(kCaption, QStringLiteral("Valor do recibo inválido!!!"), MsgIcon::Error);
        EdtVlrRec->setFocus();
        return;
    }
    // A typed payee name makes the receipt use that name and the digits of the typed CNPJ. With no
    // typed name, it uses the station's company name from setNomeEmpresa and this console's
    // company, m_empresa.
    if (!EdtNomRecib->text().isEmpty())
        ReciboPagamento::imprime(EdtHistRec->text(), EdtNomRecib->text(),
            funcao::SoNumero(EdtCNPJRec->text()), *valor);
    else
        ReciboPagamento::imprime(EdtHistRec->text(), m_nomeEmpresa, m_empresa, *valor);
}

void TfrmManBD::EdtBcoExit()
{
    // A blank bank field is left as it is with no message, so the staff can leave the field empty.
    if (EdtBco->text().trimmed().isEmpty())
        return;
    // When the check returns a value, that value replaces the typed text. Otherwise the check's
    // message is shown and focus returns to the field.
    if (const auto b = ConsoleChecks::banco(EdtBco->text())) {
        EdtBco->setText(*b);
        return;
    }
    Platform::dialogs().message(kCaption, ConsoleChecks::kMsgBanco, MsgIcon::Error);
    EdtBco->setFocus();
}

void TfrmManBD::edtCNPJExit()
{
    // The company's digits are copied only when the main CNPJ field holds no digits, so a main
    // CNPJ the staff typed is kept.
    if (funcao::SoNumero(edtCNPJRespo->text()).isEmpty())
        edtCNPJRespo->setText(funcao::SoNumero(edtCNPJ->text()));
}

void TfrmManBD::RGTpEmpresaClick()
{
    // Index 0 counts as a supplier. Only then are the segment choice and the bank fields enabled.
    const bool fornecedor = RGTpEmpresa->itemIndex() == 0;
    RGSegmento->setEnabled(fornecedor);
    for (QWidget *w : std::initializer_list<QWidget *> { EdtBco, EdtAgenc, EdtConta, lblBanco })
        w->setEnabled(fornecedor);
}

void TfrmManBD::BtnEnviarDadosClick()
{
    if (!confirma(QStringLiteral("Já confirmou o código do município?")))
        return;
    const bool fornecedor = RGTpEmpresa->itemIndex() == 0;
    // Only a supplier's own CNPJ is checked here, with CalculaCnpjCpf's second argument true. The
    // main CNPJ is checked next for every company type.
    if (fornecedor && !TFuncao::CalculaCnpjCpf(edtCNPJ->text(), true))
        return;
    // Runs first so that an empty main CNPJ is filled from the company's CNPJ before it is
    // validated.
    edtCNPJExit();
    if (!TFuncao::CalculaCnpjCpf(edtCNPJRespo->text(), false)) {
        MsgErro(QStringLiteral("O CNPJ principal deverá ser válido!!!"));
        return;
    }
    // CNPJs and phone numbers are reduced to digits. Names, address, e-mail and bank fields go as
    // typed, and the segment goes as its index.
    ConsoleSql::NovaEmpresa e;
    e.cnpj = funcao::SoNumero(edtCNPJ->text());
    e.razao = edtRazao->text();
    e.fantasia = EdtFantasia->text();
    e.logradouro = edtLograr->text();
    e.numero = edtNumer->text();
    e.bairro = EdtBairro->text();
    e.municipio = EdtCodMunc->text();
    e.email = EdtEmail->text();
    e.telefone = funcao::SoNumero(edtTelefone->text());
    e.fax = funcao::SoNumero(edtFax->text());
    e.celular = funcao::SoNumero(EdtCelular->text());
    e.cnpjPrincipal = funcao::SoNumero(edtCNPJRespo->text());
    e.segmento = QString::number(RGSegmento->itemIndex());
    e.banco = EdtBco->text();
    e.agencia = EdtAgenc->text();
    e.conta = EdtConta->text();
    // Each listed free-text value goes through recusaMarcador. The first refusal is shown and
    // nothing is sent to the server.
    for (const QString &v : { e.razao, e.fantasia, e.logradouro, e.numero, e.bairro, e.email, e.conta })
        if (const QString r = ConsoleChecks::recusaMarcador(v); !r.isEmpty()) {
            recusa(r);
            return;
        }

    auto plain = [](const QString &t) { Platform::dialogs().message(kCaption, t, MsgIcon::None); };
    mostraAguarde(QStringLiteral("AGUARDE!!! enviando para a Web..."), m_wc.corAguarde);
    // The person record goes first. If it fails, the staff may still force the second part, so
    // that part can run without the person record.
    bool ok = m_wc.execSQL(id(), ConsoleSql::incluiPessoa(e), true);
    fechaAguarde();
    if (ok)
        plain(QStringLiteral("Inclusão de TBL Pessoa efetuada com sucesso!!!"));
    else if (!confirma(QStringLiteral(
                 "Inserção da Tabela Pessoa não foi efetuada. Deseja forçar a segunda parte do envio?")))
        return;

    // Non-supplier types get the food-card record, stamped with today's date as dd/MM/yyyy.
    // Suppliers get the supplier record instead.
    if (!fornecedor) {
        mostraAguarde(QStringLiteral("AGUARDE!!! enviando Cartão Alimentação..."), m_wc.corAguarde);
        ok = m_wc.execSQL(id(),
            ConsoleSql::incluiAlimentacao(e, Platform::clock().today().toString(QStringLiteral("dd/MM/yyyy"))),
            true);
        fechaAguarde();
        plain(ok ? QStringLiteral("Inclusão de TBL Alimentacao efetuada com sucesso!!!")
                 : QStringLiteral("Inserção de Alimentacao não foi efetuada."));
    } else {
        mostraAguarde(QStringLiteral("AGUARDE!!! enviando configurações extras..."), m_wc.corAguarde);
        ok = m_wc.execSQL(id(), ConsoleSql::incluiFornecedor(e), true);
        fechaAguarde();
        plain(ok ? QStringLiteral("Inclusão de TBL Fornecedor efetuada com sucesso!!!")
                 : QStringLiteral("Inserção de Fornecedor não foi efetuada."));
    }
}

void TfrmManBD::btnAltCodAlgorClick()
{
    // Reads the current code to prefill the prompt. A failed read stops here, before anything is
    // asked.
    const auto row = m_wc.getRegUnicoXML(id(), ConsoleSql::leCodigoRuvurer(digitos()));
    if (m_wc.ultimaFalha())
        return;
    // With no row, or a row with no values, the prompt starts empty.
    QString codigo = row && !row->valores.isEmpty() ? row->valores.first() : QString();
    if (!perguntaTexto(QStringLiteral("Alteração do Código do Lojista Ruvurer"),
            QStringLiteral("Informe o novo Codigo:"), codigo))
        return;
    if (enviaAlteracao(ConsoleSql::alteraCodigoRuvurer(digitos(), codigo)))
        sucesso(QStringLiteral("Código RUVURER alterado com sucesso!!!"));
    else
        falha(QStringLiteral("Não houve alteração no Código RUVURER. Verifique..."));
}

} // namespace zx
