// The console's window: its four pages, showing and closing, and what every action
// shares (the statements' id, the wait window around a change, the message boxes).
#include "institution/console/TfrmManBD.h"

#include "institution/console/ConsoleChecks.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "config/StationSettings.h"
#include "localstore/TDM.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/protocol/RecordList.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zx {

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created and named in
// one expression.
template <typename W> W *nomeado(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The edit is created without a parent; it is owned by a widget only once it is put in a layout or
// given a parent, as the hidden fields are.
QLineEdit *campo(const char *name)
{
    return nomeado(new QLineEdit, name);
}

QPushButton *botao(const char *name, const QString &caption)
{
    return nomeado(new QPushButton(caption), name);
}

// The position of each name is the segment index: FormShow selects the item at
// StationSettings().idSeg(), so reordering this list changes which segment a stored index shows.
QStringList segmentos()
{
    return { QStringLiteral("Combustível"), QStringLiteral("Supermercados"),
        QStringLiteral("Farmácias"), QStringLiteral("Mat.Contrução"), QStringLiteral("Papelarias"),
        QStringLiteral("Hospital"), QStringLiteral("C. Odontológica"), QStringLiteral("Academias"),
        QStringLiteral("Informática"), QStringLiteral("Diversos") };
}

} // namespace

// dm and wc are kept as references, so both must outlive the dialog. Each page is filled before it
// becomes a tab, and the invoice page is kept in m_pagNotaFiscal so FormShow can open on it.
TfrmManBD::TfrmManBD(TDM &dm, Twc &wc, const QString &empresa, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_wc(wc)
    , m_empresa(empresa)
{
    setObjectName(QStringLiteral("frmManBD"));
    setWindowTitle(QStringLiteral("Manutenção dos Arquivos DBFs"));
    m_paginas = nomeado(new QTabWidget, "PageControl1");
    auto *p1 = nomeado(new QWidget, "TabBaseDados");
    auto *p2 = nomeado(new QWidget, "TabConfExtras");
    auto *p3 = nomeado(new QWidget, "TabConfInternas");
    m_pagNotaFiscal = nomeado(new QWidget, "TabNotaFiscal");
    montaBaseDados(p1);
    montaExtras(p2);
    montaInternas(p3);
    montaNotaFiscal(m_pagNotaFiscal);
    m_paginas->addTab(p1, QStringLiteral("Manutenção da Base de Dados"));
    m_paginas->addTab(p2, QStringLiteral("Configurações Extras"));
    m_paginas->addTab(p3, QStringLiteral("Configurações Internas"));
    m_paginas->addTab(m_pagNotaFiscal, QStringLiteral("Nota Fiscal Eletrônica"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_paginas);
}

TfrmManBD::~TfrmManBD() = default;

// id() reads m_equipe each time it builds a statement id, so the user takes effect for every
// statement sent after this call.
void TfrmManBD::setUsuarioEquipe(const UsuarioWeb &usuario)
{
    m_equipe = usuario;
}

// Fills the two hidden receipt fields, which carry the payee to the actions without being shown.
void TfrmManBD::setFavorecido(const QString &nome, const QString &cpf)
{
    EdtNomRecib->setText(nome);
    EdtCNPJRec->setText(funcao::SoNumero(cpf));
}

void TfrmManBD::montaBaseDados(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *linha = new QHBoxLayout;
    EdtArquivo = campo("EdtArquivo");
    BtnAtualiz = botao("BtnAtualiz", QStringLiteral("&Atualizar"));
    // Kept as designed: disabled, nothing enables it.
    BtnAtualiz->setEnabled(false);
    linha->addWidget(new QLabel(QStringLiteral("Arquivo a ser visualizado:")));
    linha->addWidget(EdtArquivo, 1);
    linha->addWidget(BtnAtualiz);
    v->addLayout(linha);
    DBGrid1 = nomeado(new QTableWidget, "DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(DBGrid1, 1);

    auto *g = nomeado(new QGroupBox(QStringLiteral("Geração de Recibo:")), "GrpRecibo");
    auto *f = new QFormLayout(g);
    EdtVlrRec = campo("EdtVlrRec");
    // The receipt value starts as "2.000,00", with a dot for thousands and a comma for decimals.
    EdtVlrRec->setText(QStringLiteral("2.000,00"));
    EdtHistRec = campo("EdtHistRec");
    EdtNomRecib = campo("EdtNomRecib");
    // With no layout slot, setParent is what makes the page own this edit and delete it along with
    // the page.
    EdtNomRecib->setParent(page);
    EdtNomRecib->hide(); // kept for the actions, never shown
    EdtCNPJRec = campo("EdtCNPJRec");
    EdtCNPJRec->setParent(page);
    EdtCNPJRec->hide(); // kept for the actions, never shown
    BtnImpRecibo = botao("BtnImpRecibo", QStringLiteral("Imprimir Recibo"));
    f->addRow(QStringLiteral("Informe o valor do recibo:"), EdtVlrRec);
    f->addRow(QStringLiteral("Histórico:"), EdtHistRec);
    f->addRow(BtnImpRecibo);
    v->addWidget(g);
    connect(BtnImpRecibo, &QPushButton::clicked, this, &TfrmManBD::BtnImpReciboClick);
}

void TfrmManBD::montaExtras(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    // RadioGroup builds its own layout; the block below replaces it with a grid.
    RGSegmento = new RadioGroup(QStringLiteral("RGSegmento"), QStringLiteral("Segmento:"), segmentos());
    {
        // Five columns, as designed.
        auto *grid = new QGridLayout;
        // The items are collected first: deleting the old layout does not delete them, because
        // they stay children of RGSegmento, and QWidget::setLayout refuses a second layout while
        // the first one exists.
        QList<QWidget *> itens;
        for (int i = 0; i < RGSegmento->count(); ++i)
            itens << RGSegmento->item(i);
        delete RGSegmento->layout();
        for (int i = 0; i < itens.size(); ++i)
            grid->addWidget(itens[i], i / 5, i % 5);
        RGSegmento->setLayout(grid);
    }
    v->addWidget(RGSegmento);
    auto *h = new QHBoxLayout;
    btnAlterar = botao("btnAlterar", QStringLiteral("Alterar"));
    btnAtualBD = botao("btnAtualBD", QStringLiteral("Atualiza BD"));
    h->addWidget(btnAlterar);
    h->addWidget(btnAtualBD);
    h->addStretch();
    v->addLayout(h);

    auto *g = nomeado(new QGroupBox(QStringLiteral("Informação para um nova inclusão:")), "GrpInclusao");
    auto *f = new QGridLayout(g);
    edtRazao = campo("edtRazao");
    EdtFantasia = campo("EdtFantasia");
    edtCNPJ = campo("edtCNPJ");
    // The CNPJ fields share this mask; '_' marks positions not yet typed.
    edtCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    edtLograr = campo("edtLograr");
    edtNumer = campo("edtNumer");
    EdtBairro = campo("EdtBairro");
    EdtCodMunc = campo("EdtCodMunc");
    EdtCodMunc->setText(QStringLiteral("1"));
    edtTelefone = campo("edtTelefone");
    edtFax = campo("edtFax");
    EdtCelular = campo("EdtCelular");
    EdtCelular->setInputMask(QStringLiteral("(99)9999-9999;_"));
    EdtEmail = campo("EdtEmail");
    EdtBco = campo("EdtBco");
    EdtAgenc = campo("EdtAgenc");
    EdtConta = campo("EdtConta");
    edtCNPJRespo = campo("edtCNPJRespo");
    edtCNPJRespo->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    // textEdited fires only on user edits, not on setText, so rewriting the text here does not
    // call the handler again; the cursor is put back because setText moves it to the end.
    for (QLineEdit *e : { edtRazao, EdtFantasia, EdtBairro })
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            }
        });
    // Same handling for the e-mail, in lower case.
    connect(EdtEmail, &QLineEdit::textEdited, EdtEmail, [this](const QString &t) {
        if (t != t.toLower()) {
            const int at = EdtEmail->cursorPosition();
            EdtEmail->setText(t.toLower());
            EdtEmail->setCursorPosition(at);
        }
    });
    int r = 0;
    // r is captured by reference: two calls without ++r between them share a row, at columns 0 and
    // 2, each label followed by its field.
    auto linha = [&](const QString &rotulo, QWidget *w, int col = 0, int span = 3) {
        f->addWidget(new QLabel(rotulo), r, col);
        f->addWidget(w, r, col + 1, 1, span);
    };
    linha(QStringLiteral("Razão Social:"), edtRazao);
    ++r;
    linha(QStringLiteral("Nome de Fantasia:"), EdtFantasia);
    ++r;
    linha(QStringLiteral("CNPJ:"), edtCNPJ, 0, 1);
    linha(QStringLiteral("CNPJ principal:"), edtCNPJRespo, 2, 1);
    ++r;
    linha(QStringLiteral("Logradouro(Rua, Av., Trav.):"), edtLograr, 0, 1);
    linha(QStringLiteral("Nº:"), edtNumer, 2, 1);
    ++r;
    linha(QStringLiteral("Bairro:"), EdtBairro, 0, 1);
    linha(QStringLiteral("M.:"), EdtCodMunc, 2, 1);
    ++r;
    linha(QStringLiteral("Telefone:"), edtTelefone, 0, 1);
    linha(QStringLiteral("FAX:"), edtFax, 2, 1);
    ++r;
    linha(QStringLiteral("Celular:"), EdtCelular, 0, 1);
    linha(QStringLiteral("E-Mail:"), EdtEmail, 2, 1);
    ++r;
    lblBanco = nomeado(new QLabel(QStringLiteral("Banco/Agência/Conta:")), "lblBanco");
    f->addWidget(lblBanco, r, 0);
    auto *bancos = new QHBoxLayout;
    bancos->addWidget(EdtBco);
    bancos->addWidget(EdtAgenc);
    bancos->addWidget(EdtConta);
    f->addLayout(bancos, r, 1, 1, 3);
    ++r;
    // Item 0 is Fornecedor and is preselected; clicks on either item go to RGTpEmpresaClick.
    RGTpEmpresa = new RadioGroup(QStringLiteral("RGTpEmpresa"),
        QStringLiteral("Selecione uma opção abaixo:"),
        { QStringLiteral("Fornecedor"), QStringLiteral("Cartão Alimentação") });
    RGTpEmpresa->setItemIndex(0);
    f->addWidget(RGTpEmpresa, r, 0, 1, 2);
    BtnEnviarDados = botao("BtnEnviarDados", QStringLiteral("Enviar os dados ao servidor ZENTrix"));
    f->addWidget(BtnEnviarDados, r, 2, 1, 2);
    v->addWidget(g);
    btnAltCodAlgor = botao("btnAltCodAlgor", QStringLiteral("Altera o Código Ruvurer do Lojista"));
    v->addWidget(btnAltCodAlgor);
    v->addStretch();

    connect(btnAlterar, &QPushButton::clicked, this, &TfrmManBD::btnAlterarClick);
    connect(btnAtualBD, &QPushButton::clicked, this, &TfrmManBD::btnAtualBDClick);
    connect(RGTpEmpresa, &RadioGroup::itemClicked, this, &TfrmManBD::RGTpEmpresaClick);
    connect(BtnEnviarDados, &QPushButton::clicked, this, &TfrmManBD::BtnEnviarDadosClick);
    connect(btnAltCodAlgor, &QPushButton::clicked, this, &TfrmManBD::btnAltCodAlgorClick);
    // Focus leaving these two fields is caught in eventFilter, which runs EdtBcoExit or
    // edtCNPJExit.
    EdtBco->installEventFilter(this);
    edtCNPJ->installEventFilter(this);
}

void TfrmManBD::montaInternas(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    // Logins and instalments
    auto *logins = new QVBoxLayout;
    // One LOGIN column and no rows until the list is filled; a click selects one whole row.
    ListaLogin = nomeado(new QTableWidget(0, 1), "ListaLogin");
    ListaLogin->setHorizontalHeaderLabels({ QStringLiteral("LOGIN") });
    ListaLogin->horizontalHeader()->setStretchLastSection(true);
    ListaLogin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaLogin->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaLogin->setSelectionMode(QAbstractItemView::SingleSelection);
    BtnListar = botao("BtnListar", QStringLiteral("Listar Usuário(s)"));
    BtnAltLoginAtual = botao("BtnAltLoginAtual", QStringLiteral("Alterar Login atual"));
    BtnZerSenha = botao("BtnZerSenha", QStringLiteral("Zerar a senha do login atual"));
    BtnAltLoginAtual->setEnabled(false);
    BtnZerSenha->setEnabled(false);
    BtnAltParcel = botao("BtnAltParcel", QStringLiteral("Alterar o número de parcelas"));
    logins->addWidget(ListaLogin, 1);
    for (QPushButton *b : { BtnListar, BtnAltLoginAtual, BtnZerSenha, BtnAltParcel })
        logins->addWidget(b);
    // The login column spans rows 0 to 2 of column 0; the other groups take columns 1 and 2.
    grid->addLayout(logins, 0, 0, 3, 1);

    // Employee name and grace period
    auto *nome = nomeado(new QGroupBox(QStringLiteral("Alteração do nome de usuários: ")), "GrpNome");
    auto *gn = new QGridLayout(nome);
    rgTpPesq = new RadioGroup(QStringLiteral("rgTpPesq"), QStringLiteral("Tipo de &Pesquisa:"),
        { QStringLiteral("através do CPF"), QStringLiteral("do Nº do Cartão"),
            QStringLiteral("da Matrícula") });
    // Kind 0, by CPF, is preselected; the item index is the ConsoleChecks::Pesquisa value.
    rgTpPesq->setItemIndex(0);
    lblArgPesq = nomeado(new QLabel, "lblArgPesq");
    edtArgum = campo("edtArgum");
    BtnExibNome = botao("BtnExibNome", QStringLiteral("&Exibir o nome"));
    BtnExibNome->setEnabled(false);
    edtNomUsCad = campo("edtNomUsCad");
    edtNomUsCad->setReadOnly(true);
    BtnAltNomAtual = botao("BtnAltNomAtual", QStringLiteral("Alterar o nome atual"));
    BtnInserCarenc = botao("BtnInserCarenc", QStringLiteral("Carência Bloqueio"));
    BtnAltNomAtual->setEnabled(false);
    BtnInserCarenc->setEnabled(false);
    edtCPFCad = campo("edtCPFCad");
    // Like the receipt fields, these two are owned by the page through setParent and never shown.
    edtCPFCad->setParent(page);
    edtCPFCad->hide(); // kept for the actions, never shown
    EdtCNPJInsti = campo("EdtCNPJInsti");
    EdtCNPJInsti->setParent(page);
    EdtCNPJInsti->hide(); // kept for the actions, never shown
    gn->addWidget(rgTpPesq, 0, 0, 3, 1);
    gn->addWidget(lblArgPesq, 0, 1);
    gn->addWidget(edtArgum, 0, 2);
    gn->addWidget(BtnExibNome, 0, 3);
    gn->addWidget(new QLabel(QStringLiteral("Nome do Usuário:")), 1, 1);
    gn->addWidget(edtNomUsCad, 1, 2, 1, 2);
    gn->addWidget(BtnAltNomAtual, 2, 2);
    gn->addWidget(BtnInserCarenc, 2, 3);
    grid->addWidget(nome, 0, 1, 1, 2);

    // Authorization details
    auto *aut = nomeado(new QGroupBox(QStringLiteral("Dados de uma autorização:")), "GrpAutorizacao");
    auto *fa = new QFormLayout(aut);
    EdtCNPJDadAut = campo("EdtCNPJDadAut");
    EdtCNPJDadAut->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    EdtNrAutDadAut = campo("EdtNrAutDadAut");
    BtnDetAutor = botao("BtnDetAutor", QStringLiteral("Detalhar Autorização"));
    fa->addRow(QStringLiteral("CNPJ do fornecedor"), EdtCNPJDadAut);
    fa->addRow(QStringLiteral("Nº da Autorização:"), EdtNrAutDadAut);
    fa->addRow(BtnDetAutor);
    grid->addWidget(aut, 1, 1);

    // Local company list, institution status and contract
    auto *col = new QVBoxLayout;
    BtnManMultInsti = botao("BtnManMultInsti", QStringLiteral("Manutenção Multi-Instituição"));
    col->addWidget(BtnManMultInsti);
    auto *sit = nomeado(new QGroupBox(QStringLiteral("Alterar Status Instituição:")), "GrpStatus");
    auto *hs = new QHBoxLayout(sit);
    LblStatus = nomeado(new QLabel(QStringLiteral("Status:")), "LblStatus");
    BtnVerSituac = botao("BtnVerSituac", QStringLiteral("Ver Situação"));
    hs->addWidget(LblStatus, 1);
    hs->addWidget(BtnVerSituac);
    col->addWidget(sit);
    auto *ct = nomeado(new QGroupBox(QStringLiteral("Ajuste no Número do Contrato:")), "GrpContrato");
    auto *fc = new QGridLayout(ct);
    edtNrContrato = campo("edtNrContrato");
    edtNrContrato->setReadOnly(true);
    btnAltContrato = botao("btnAltContrato", QStringLiteral("Alterar o contrato atual"));
    btnAltContrato->setEnabled(false);
    btnConsContrat = botao("btnConsContrat", QStringLiteral("Consultar o número cadastrado"));
    fc->addWidget(new QLabel(QStringLiteral("Número do Contrato:")), 0, 0);
    fc->addWidget(edtNrContrato, 0, 1);
    fc->addWidget(btnAltContrato, 1, 0);
    fc->addWidget(btnConsContrat, 1, 1);
    col->addWidget(ct);
    col->addStretch();
    grid->addLayout(col, 1, 2);

    connect(BtnListar, &QPushButton::clicked, this, &TfrmManBD::BtnListarClick);
    connect(BtnAltLoginAtual, &QPushButton::clicked, this, &TfrmManBD::BtnAltLoginAtualClick);
    connect(BtnZerSenha, &QPushButton::clicked, this, &TfrmManBD::BtnZerSenhaClick);
    connect(BtnAltParcel, &QPushButton::clicked, this, &TfrmManBD::BtnAltParcelClick);
    connect(rgTpPesq, &RadioGroup::itemClicked, this, &TfrmManBD::rgTpPesqClick);
    // textChanged also fires when the text is set from code, not only when the user types.
    connect(edtArgum, &QLineEdit::textChanged, this, &TfrmManBD::edtArgumChange);
    connect(BtnExibNome, &QPushButton::clicked, this, &TfrmManBD::BtnExibNomeClick);
    connect(BtnAltNomAtual, &QPushButton::clicked, this, &TfrmManBD::BtnAltNomAtualClick);
    connect(BtnInserCarenc, &QPushButton::clicked, this, &TfrmManBD::BtnInserCarencClick);
    connect(BtnDetAutor, &QPushButton::clicked, this, &TfrmManBD::BtnDetAutorClick);
    connect(BtnManMultInsti, &QPushButton::clicked, this, &TfrmManBD::BtnManMultInstiClick);
    connect(BtnVerSituac, &QPushButton::clicked, this, &TfrmManBD::BtnVerSituacClick);
    connect(btnConsContrat, &QPushButton::clicked, this, &TfrmManBD::btnConsContratClick);
    connect(btnAltContrato, &QPushButton::clicked, this, &TfrmManBD::btnAltContratoClick);
    // Return and Enter in the argument are handled in eventFilter.
    edtArgum->installEventFilter(this);
}

void TfrmManBD::montaNotaFiscal(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    BtnGerTxt = botao("BtnGerTxt",
        QStringLiteral("Gerar arquivo com as notas pendentes para posterior envio ao site da Prefeitura"));
    BtnEnvRetorno = botao("BtnEnvRetorno",
        QStringLiteral("Enviar arquivo de retorno gerado pelo site da Prefeitura ao servidor ZENTrix"));
    btnConsRPSPend = botao("btnConsRPSPend", QStringLiteral("Qtde de RPS pendente para envio"));
    for (QPushButton *b : { BtnGerTxt, BtnEnvRetorno, btnConsRPSPend })
        v->addWidget(b);
    v->addStretch();
    connect(BtnGerTxt, &QPushButton::clicked, this, &TfrmManBD::BtnGerTxtClick);
    connect(BtnEnvRetorno, &QPushButton::clicked, this, &TfrmManBD::BtnEnvRetornoClick);
    connect(btnConsRPSPend, &QPushButton::clicked, this, &TfrmManBD::btnConsRPSPendClick);
}

void TfrmManBD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_mostrado makes FormShow run on the first show only, after the base class has shown the
    // dialog; showing it again after a hide keeps what the user left.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfrmManBD::FormShow()
{
    // On Windows the separators become backslashes.
    EdtArquivo->setText(QDir::toNativeSeparators(m_dm.pastaDados() + QStringLiteral("/VENDA.dbf")));
    RGSegmento->setItemIndex(StationSettings().idSeg());
    // Runs the search-kind handler once for the preselected kind, as a click on it would.
    rgTpPesqClick();
    // With m_integracao set, the window is retitled and opens on the invoice page instead of the
    // first tab.
    if (m_integracao) {
        setWindowTitle(QStringLiteral("Integracao com o ADM ZENTrix"));
        m_paginas->setCurrentWidget(m_pagNotaFiscal);
    }
}

void TfrmManBD::keyPressEvent(QKeyEvent *event)
{
    // Escape rejects the dialog; every other key goes to QDialog.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmManBD::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-out events are not consumed: after the exit handler runs, control falls through to the
    // base filter's result.
    if (event->type() == QEvent::FocusOut) {
        if (watched == EdtBco)
            EdtBcoExit();
        else if (watched == edtCNPJ)
            edtCNPJExit();
    } else if (watched == edtArgum && event->type() == QEvent::KeyPress) {
        // The KeyPress check makes this cast to QKeyEvent valid.
        const auto *k = static_cast<QKeyEvent *>(event);
        // Both the main Return key and the keypad Enter count.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the argument runs the search (when it may run).
            if (BtnExibNome->isEnabled())
                BtnExibNomeClick();
            // Enter is consumed even when the search button is disabled, so it never reaches the
            // dialog's default-button handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TfrmManBD::id() const
{
    // With a team user set, e.g. web id W, login L and password S, the id becomes "W&&__L|_|S";
    // without one it is the web id alone.
    QString id = m_wc.getIDWeb();
    if (m_equipe)
        id += QStringLiteral("&&__") + m_equipe->login + QStringLiteral("|_|") + m_equipe->senha;
    return id;
}

// The company passes through funcao::SoNumero, the same filter setFavorecido applies to the CPF.
QString TfrmManBD::digitos() const
{
    return funcao::SoNumero(m_empresa);
}

bool TfrmManBD::enviaAlteracao(const QString &sql)
{
    // The wait window uses m_wc.corAguarde, the same color as in valorUnico.
    mostraAguarde(QStringLiteral("AGUARDE!!! enviando alteração ao Servidor..."), m_wc.corAguarde);
    const bool ok = m_wc.execSQL(id(), sql, true);
    // The wait window is closed whatever execSQL returns, and its result is passed back unchanged.
    fechaAguarde();
    return ok;
}

// No is the default button, so pressing Enter answers no.
bool TfrmManBD::confirma(const QString &pergunta)
{
    return Platform::dialogs().yesNo(kCaption, pergunta, MsgButton::No);
}

// sucesso and recusa show the same Warning box; only falha uses the Error icon.
void TfrmManBD::sucesso(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Warning, MsgButton::Ok);
}

void TfrmManBD::falha(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Error, MsgButton::Ok);
}

void TfrmManBD::recusa(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Warning, MsgButton::Ok);
}

// Three outcomes: nullopt when the call or the reply fails, an empty string when the reply holds
// no row or a row without values, otherwise the row's first value.
std::optional<QString> TfrmManBD::valorUnico(const QString &sql)
{
    mostraAguarde(QStringLiteral("AGUARDE, buscando na Web"), m_wc.corAguarde);
    const QString reply = m_wc.getDSXML(id(), sql, true);
    fechaAguarde();
    // A reply starting with Twc::kErroClasse, or one that trataErroServidor reports as an error,
    // ends here before any parsing.
    if (reply.startsWith(Twc::kErroClasse) || m_wc.trataErroServidor(reply, true))
        return std::nullopt;
    QString why;
    const std::optional<protocol::TRegist> row = protocol::montRegUnicoXML(reply, &why);
    // A parse that finds no row and gives no reason is an empty result, not a failure; only a
    // stated reason shows the Internet connection message.
    if (!row && !why.isEmpty()) {
        mostraMsgConexao(MsgConexao::Internet);
        return std::nullopt;
    }
    // Only the first value of the row is returned; any other columns are dropped.
    return row && !row->valores.isEmpty() ? row->valores.first() : QString();
}

// valor is both the prefilled text and the answer; the return value tells whether the user
// confirmed, as the platform's input dialog reports it.
bool TfrmManBD::perguntaTexto(const QString &titulo, const QString &prompt, QString &valor)
{
    return Platform::dialogs().input(titulo, prompt, valor);
}

} // namespace zx
