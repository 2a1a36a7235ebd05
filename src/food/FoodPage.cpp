/*
 * Builds and drives the food-card tab of the employee page: a hidden key field, the invoice date,
 * a read-only state group and a sortable list of collaborators with their credits. Showing the tab
 * loads the latest invoice from the web (abreAba). "Consultar outras" lets the user pick another
 * invoice (selFatFood), and "Autor. créditos" releases a type-"4" invoice's credits
 * (BtnAutCredClick). gravCabFood stores headers locally and getItFood merges items into the local
 * copy. The list is always drawn from that copy by exibItFood. The hidden key field holds the
 * invoice shown, and a change of company in the session clears it.
 */
#include "food/FoodPage.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/Money.h"
#include "food/FaturasLocais.h"
#include "food/FoodCalls.h"
#include "food/FoodSql.h"
#include "food/TFrmExibFood.h"
#include "localstore/TDM.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace zx {

namespace {

const QString kBuscando = QStringLiteral("AGUARDE!!! Buscando na Web...");
const QString kErroWeb = QStringLiteral("Erro ao tentar verificar na web. Verifique a conexão...");

QString campo(const protocol::TRegist &r, const char *nome)
{
    // SQL replies come with "&" escaped as "e_e".
    return protocol::vlrRegByName(r, QLatin1String(nome)).trimmed().replace(
        QStringLiteral("e_e"), QStringLiteral("&"));
}

// The date part of the server's "dd/mm/yyyy hh:mm:ss".
QString parteData(const QString &dthor)
{
    // Text without a space comes back whole, only trimmed.
    return dthor.trimmed().section(QLatin1Char(' '), 0, 0);
}

// An exclusive group keeps one button checked; the tab shows no state without an invoice.
void semSituacao(RadioGroup *g)
{
    auto *grupo = g->findChild<QButtonGroup *>();
    // A RadioGroup with no inner QButtonGroup is left as it is.
    if (!grupo)
        return;
    grupo->setExclusive(false);
    for (QAbstractButton *b : grupo->buttons())
        b->setChecked(false);
    grupo->setExclusive(true);
}

// Fixed height 28, default width 130. The parent widget owns the button.
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, int x, int y, int w = 130)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(x, y, w, 28);
    return b;
}

} // namespace

FoodPage::FoodPage(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("TabAlimentacao"));
    m_page->setMinimumSize(760, 345);

    m_chave = new QLineEdit(m_page);
    m_chave->setObjectName(QStringLiteral("EdtCodFatura"));
    // Never shown; chaveExibida reads the key of the invoice on screen from it, and an empty key
    // means no invoice is loaded.
    m_chave->setVisible(false);
    auto *lblData = new QLabel(QStringLiteral("Data da Fatura:"), m_page);
    lblData->setGeometry(12, 12, 100, 22);
    m_data = new QLineEdit(m_page);
    m_data->setObjectName(QStringLiteral("EdtDtConvAlim"));
    m_data->setReadOnly(true);
    m_data->setGeometry(112, 10, 90, 24);

    m_situacao = new RadioGroup(QStringLiteral("rgSitFatura"), QStringLiteral("Situação da Fatura:"),
        { QStringLiteral("Aguardando o Envio"), QStringLiteral("Aguardando Pagamento"),
            QStringLiteral("Créditos efetuados") },
        m_page);
    m_situacao->setGeometry(220, 2, 530, 50);
    // Display only: the user never changes the state here.
    for (int i = 0; i < 3; ++i)
        m_situacao->setItemEnabled(i, false);
    semSituacao(m_situacao);

    m_lista = new QTreeWidget(m_page);
    m_lista->setObjectName(QStringLiteral("ListaColabAl"));
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lista->setHeaderLabels(
        { QStringLiteral("CPF"), QStringLiteral("Nome do Colaborador"), QStringLiteral("Crédito") });
    m_lista->setGeometry(12, 58, 600, 280);
    m_lista->setColumnWidth(0, 120);
    m_lista->setColumnWidth(1, 340);
    m_lista->header()->setSectionsClickable(true);
    // A header click updates m_ordem through clique and redraws. preencheLista sorts m_linhas in
    // place by the new order.
    connect(m_lista->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        m_ordem.clique(c);
        preencheLista();
    });

    m_consultar = botao(m_page, "BtnConsOutras", QStringLiteral("C&onsultar outras"), 620, 58);
    m_autCred = botao(m_page, "BtnAutCred", QStringLiteral("Autor. créditos"), 620, 92);
    m_autCred->setVisible(false);
    // The layout's buttons that nothing in the system shows.
    m_boletoNfe = botao(m_page, "BtnBolNFe", QStringLiteral("&Boleto/NF-e"), 620, 92);
    const QList<QPair<const char *, QString>> ocultos = { { "BtnNovaFat", QStringLiteral("&Nova Fatura") },
        { "BtnEnvFinal", QStringLiteral("&Enviar e Finalizar") },
        { "BtnRelacao", QStringLiteral("Re&lação") },
        { "BtnNovoColab", QStringLiteral("No&vo colaborador") },
        { "BtnAltAtual", QStringLiteral("Alterar atual") },
        { "BtnExcluir", QStringLiteral("E&xcluir selecionado(s)") },
        { "BtnAjCartoes", QStringLiteral("Aj. Cartões") },
        { "BtnBuscAtivos", QStringLiteral("Buscar cartões ativos") } };
    int y = 126;
    for (const auto &[nome, texto] : ocultos) {
        botao(m_page, nome, texto, 620, y)->setVisible(false);
        y += 30;
    }
    // abreAba hides this button again on each load.
    m_boletoNfe->setVisible(false);

    connect(m_consultar, &QPushButton::clicked, this, &FoodPage::selFatFood);
    connect(m_autCred, &QPushButton::clicked, this, &FoodPage::BtnAutCredClick);
    // Routes the page's Show events to eventFilter, which calls abreAba on every showing.
    m_page->installEventFilter(this);
    // m_cnpjCarregado is set only when an invoice is loaded, so a change before any load clears
    // nothing.
    host.state().onChange([this] {
        // Another company in session: its own invoices, from scratch.
        if (!m_cnpjCarregado.isEmpty() && m_cnpjCarregado != m_host.state().stationCnpj)
            limpaTela();
    });
    host.addNestedPage(PageId::Func, m_page, QStringLiteral("Cartão Alimen&tação"));
}

bool FoodPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show)
        abreAba();
    return QObject::eventFilter(watched, event);
}

// Maps state codes to radio positions: P (waiting to send) is 0, A (waiting for payment, or for
// release with type "4") is 1, and B (credits made) is 2. Any other code gives -1, which leaves no
// state checked.
int FoodPage::indiceSituacao(const QString &codigo)
{
    if (codigo == u"P")
        return 0;
    if (codigo == u"A")
        return 1;
    if (codigo == u"B")
        return 2;
    return -1;
}

QString FoodPage::chaveExibida() const
{
    return m_chave->text().trimmed();
}

// Clearing the key lets the next abreAba load the latest invoice again.
void FoodPage::limpaTela()
{
    m_chave->clear();
    m_data->clear();
    semSituacao(m_situacao);
    m_linhas.clear();
    m_lista->clear();
    m_autCred->setEnabled(false);
    m_cnpjCarregado.clear();
}

// Does nothing while a key is shown or when the type does not take part, so it does not reload on
// every showing.
void FoodPage::abreAba()
{
    const QString t = tipo();
    if (!chaveExibida().isEmpty() || !food::participa(t))
        return;
    m_situacao->setItemText(1, t == u"4" ? QStringLiteral("Aguardando a Liberação")
                                         : QStringLiteral("Aguardando Pagamento"));
    m_autCred->setVisible(t == u"4");
    m_boletoNfe->setVisible(false);

    Twc &wc = m_host.wc();
    const QString cnpj = TFuncao::SoNumero(m_host.state().stationCnpj);
    const auto reg = wc.getRegUnicoXML(wc.getIDWeb(), food::sqlUltimaFatura(t, cnpj));
    // A missing record or a key that chaveValida rejects leaves the tab empty.
    if (!reg)
        return;
    const QString chave = food::chaveValida(campo(*reg, "CHAVE_FOOD"));
    if (chave.isEmpty())
        return;
    m_cnpjCarregado = m_host.state().stationCnpj;
    gravCabFood(campo(*reg, "DTHOR_FOOD"), campo(*reg, "SITUA_FOOD"), chave, false);
    // gravCabFood has already drawn the locally stored items, so the web is asked for items only
    // when the local copy has none for this key.
    if (m_linhas.isEmpty()) {
        getItFood(chave, t);
        exibItFood();
    }
}

// A blank key only clears the date and the state. With manterTela, the header is stored but the
// screen is left untouched; selFatFood uses this to store every listed invoice.
void FoodPage::gravCabFood(
    const QString &dthor, const QString &situacao, const QString &chave, bool manterTela)
{
    if (chave.trimmed().isEmpty()) {
        m_data->clear();
        semSituacao(m_situacao);
        return;
    }
    food::FaturasLocais(m_host.dm()).gravaCabecalho(chave, dthor, situacao);
    if (manterTela)
        return;
    const QDate d = QDate::fromString(parteData(dthor), QStringLiteral("dd/MM/yyyy"));
    // Shows the date as dd/MM/yyyy when it parses, otherwise the raw date part.
    m_data->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : parteData(dthor));
    const int indice = indiceSituacao(situacao);
    // Only the current state's button stays enabled. An unknown code enables none and unchecks
    // all.
    for (int i = 0; i < m_situacao->count(); ++i)
        m_situacao->setItemEnabled(i, i == indice);
    if (indice < 0)
        semSituacao(m_situacao);
    else
        m_situacao->setItemIndex(indice);
    // The key is set first because exibItFood reads the items through chaveExibida.
    m_chave->setText(chave);
    exibItFood();
}

void FoodPage::exibItFood()
{
    m_linhas.clear();
    for (const food::ItemFatura &it : food::FaturasLocais(m_host.dm()).itens(chaveExibida()))
        m_linhas << QStringList { TFuncao::FmtCNPJ_CPF(it.cpf), it.nome, it.credito };
    // Each showing starts sorted by name.
    m_ordem = food::OrdemColuna {};
    preencheLista();
    // Authorizing is enabled only in the second state, "A".
    m_autCred->setEnabled(m_situacao->itemIndex() == 1);
}

// Sorts m_linhas itself, so later redraws keep the chosen order. The credit column is
// right-aligned.
void FoodPage::preencheLista()
{
    food::ordenaPorTexto(m_linhas, m_ordem.coluna, m_ordem.crescente);
    m_lista->clear();
    for (const QStringList &l : m_linhas) {
        auto *it = new QTreeWidgetItem(m_lista, l);
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// An invalid key returns empty without calling the web. On a failed call or an error-class reply,
// the error is shown and local items stay untouched. A reply that parses has "e_e" turned back
// into "&" in every value before the merge.
QString FoodPage::getItFood(const QString &chave, const QString &t)
{
    const QString k = food::chaveValida(chave);
    if (k.isEmpty())
        return {};
    Twc &wc = m_host.wc();
    mostraAguarde(kBuscando, wc.corAguarde);
    const QString resposta = wc.getDSXML(wc.getIDWeb(), food::sqlItensFatura(t, k), false);
    fechaAguarde();
    if (wc.ultimaFalha() || resposta.startsWith(Twc::kErroClasse)) {
        MsgErro(kErroWeb);
        return resposta;
    }
    protocol::TblTemp linhas;
    if (protocol::setTblTempXMLSt(resposta, linhas)) {
        for (protocol::TRegist &r : linhas)
            for (QString &v : r.valores)
                v.replace(QStringLiteral("e_e"), QStringLiteral("&"));
        food::FaturasLocais(m_host.dm()).mesclaItens(k, linhas);
    }
    return resposta;
}

// Returns an empty Situacao when no header at all is stored or the shown key is invalid. Otherwise
// the web state wins; without a web record, the stored state is kept and the bank and slip number
// stay empty.
FoodPage::Situacao FoodPage::atuSitFood()
{
    Situacao s;
    food::FaturasLocais local(m_host.dm());
    const QString chave = food::chaveValida(chaveExibida());
    if (!local.temCabecalho() || chave.isEmpty())
        return s;
    Twc &wc = m_host.wc();
    const auto reg = wc.getRegUnicoXML(wc.getIDWeb(), food::sqlSituacaoFatura(chave));
    const QString guardado = local.situacao(chave);
    s.codigo = guardado;
    if (reg) {
        s.codigo = campo(*reg, "SITUA_FOOD");
        s.nossoNumero = campo(*reg, "NOSNR_BOLET");
        s.banco = campo(*reg, "BANCO_BOLET");
    }
    QString dthor;
    {
        // The stored date-time stays; only the state may change.
        DbfTable &t = m_host.dm().CDSFood;
        if (t.open()) {
            if (t.locate(QStringLiteral("CHAVE_FOOD"), chave))
                dthor = t.asString(QStringLiteral("DTHOR_FOOD"));
            t.close();
        }
    }
    // Rewrites the header with its stored date-time and redraws the tab, which re-reads the items
    // and resets the button.
    gravCabFood(dthor, s.codigo, chave, false);
    return s;
}

// Needs a validated web user and a yes from the user, and keeps the button off during the call.
// The finalizing call is made only when the freshly fetched state is "A". After it, either its
// message or a waiting notice for kExcessao is shown, and the state is fetched again.
void FoodPage::BtnAutCredClick()
{
    Twc &wc = m_host.wc();
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = m_host.state().stationCnpj;
    QString login;
    if (!wc.valUserWeb(login))
        return;
    if (!Platform::dialogs().yesNo(
            kCaption, QStringLiteral("Deseja mesmo liberar os créditos da relação?"), MsgButton::Yes))
        return;
    m_autCred->setEnabled(false);
    const Situacao s = atuSitFood();
    QString resposta;
    if (indiceSituacao(s.codigo) == 1) {
        resposta = food::setAjFinFood(wc, s.banco, s.nossoNumero, chaveExibida());
        if (resposta != food::kExcessao)
            MsgAtencao(resposta);
        else
            MsgAtencao(QStringLiteral("Aguarde, o processamento está sendo feito no Servidor da ZENTrix!!!"));
        atuSitFood();
    }
    // Success means "SUCESSO" appears anywhere in the reply, ignoring case; then the third state
    // is checked. In every other case, including when no call was made, the button is enabled
    // again.
    if (resposta.toUpper().contains(QLatin1String("SUCESSO"))) {
        m_autCred->setEnabled(false);
        m_situacao->setItemIndex(2);
    } else {
        m_autCred->setEnabled(true);
    }
}

// Sends the shown key to the query as well. Every listed invoice's header is stored locally
// without redrawing. The last column shows the formatted TOTAL for type "3", and otherwise "Sim"
// only for state "B".
void FoodPage::selFatFood()
{
    const QString t = tipo();
    if (!food::participa(t)) {
        MsgErro(QStringLiteral("Empresa não configurada para Cartão Alimentação!!!"));
        return;
    }
    Twc &wc = m_host.wc();
    const QString cnpj = TFuncao::SoNumero(m_host.state().stationCnpj);
    mostraAguarde(kBuscando, wc.corAguarde);
    const QString resposta
        = wc.getDSXML(wc.getIDWeb(), food::sqlFaturas(t, cnpj, food::chaveValida(chaveExibida())), false);
    fechaAguarde();
    if (wc.ultimaFalha() || resposta.startsWith(Twc::kErroClasse)) {
        MsgErro(kErroWeb);
        return;
    }
    protocol::TblTemp linhas;
    protocol::setTblTempXMLSt(resposta, linhas);
    QList<TFrmExibFood::Linha> lista;
    for (const protocol::TRegist &r : linhas) {
        const QString chave = food::chaveValida(campo(r, "CHAVE_FOOD"));
        if (chave.isEmpty())
            continue;
        const QString dthor = campo(r, "DTHOR_FOOD");
        const QString situacao = campo(r, "SITUA_FOOD");
        gravCabFood(dthor, situacao, chave, true);
        QString ultima;
        if (t == u"3")
            ultima = Money::parse(campo(r, "TOTAL")).value_or(Money()).format(2, true);
        else
            ultima = situacao == u"B" ? QStringLiteral("Sim") : QStringLiteral("Não");
        lista << TFrmExibFood::Linha { parteData(dthor), chave, campo(r, "NOSNR_BOLET"), ultima, dthor };
    }
    // When no row has a valid key, the no-records message is shown.
    if (lista.isEmpty()) {
        MsgAtencao(QStringLiteral("Nenhum registro foi retornado!!!"));
        return;
    }
    TFrmExibFood form(t == u"3" ? QStringLiteral("Boleto Gerado") : QStringLiteral("Creditado?"), lista,
        m_page->window());
    // On cancel or no selection, nothing on screen changes, but the headers stored above remain.
    if (Platform::dialogs().runModal(form) != QDialog::Accepted || form.escolhida() < 0)
        return;
    const TFrmExibFood::Linha &escolhida = lista.at(form.escolhida());
    // Reads the state the loop above has just stored for this key.
    const QString situacao = food::FaturasLocais(m_host.dm()).situacao(escolhida.chave);
    m_cnpjCarregado = m_host.state().stationCnpj;
    // gravCabFood draws the stored items first; exibItFood redraws them after getItFood has merged
    // the web's items.
    gravCabFood(escolhida.dthor, situacao, escolhida.chave, false);
    getItFood(escolhida.chave, t);
    exibItFood();
}

} // namespace zx
