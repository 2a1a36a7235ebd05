/*
 * Holds the card request list as a five-column GridModel and checks each typed entry in adiciona
 * before adding it. The checks run in order: the CPF (skipped when it starts like the
 * institution's CNPJ), the name, the limit, the duplicate matrícula and CPF, and finally the
 * registration number. The maximum limit is fetched through the handed-in callback while it is
 * still zero. Numbering starts the first time an empty matrícula is accepted, at the server's
 * highest registration plus one, and from then on every row is numbered. textoPedido turns the
 * grid into the record list text that incFuncXML takes.
 */
#include "institution/CardRequest.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/protocol/RecordList.h"

namespace zx {

namespace {

// Column indexes in the order colunas() gives them; contem uses them to pick the column it scans.
enum Coluna { Matricula, Cpf, Usuario, Dependente, Limite };

void erro(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Error, MsgButton::Ok);
}

Money valor(const QString &texto)
{
    // Blank or unparsable text becomes zero Money, so a blank limit is read as zero and a blank
    // maximum as no maximum.
    return Money::parse(funcao::FmtNr(texto)).value_or(Money());
}

} // namespace

// The CNPJ is kept as digits, so the 8-digit prefix comparison in adiciona ignores punctuation.
// The grid is created with the five column headers.
PedidoCartoes::PedidoCartoes(const QString &tipoInstituicao, const QString &cnpjInstituicao,
                             BuscaMaximo maximo, BuscaUltimaMatricula ultimaMatricula)
    : m_tipo(tipoInstituicao.trimmed()), m_cnpj(funcao::SoNumero(cnpjInstituicao)),
      m_buscaMaximo(std::move(maximo)), m_buscaUltima(std::move(ultimaMatricula)),
      m_lista(colunas())
{
}

QStringList PedidoCartoes::colunas()
{
    return {QStringLiteral("MATRICULA"), QStringLiteral("CPF"), QStringLiteral("USUARIO"),
            QStringLiteral("DEPENDENTE"), QStringLiteral("LIMITE")};
}

void PedidoCartoes::insereLinha(const QString &matricula, const QString &cpf, const Money &limite,
                                const QString &dependente, const QString &nome)
{
    // The values are added in the same order as the Coluna enum, which contem relies on.
    m_lista.addRow({matricula.trimmed(), funcao::SoNumero(cpf), nome.trimmed(), dependente.trimmed(),
                    limite.format(2, true)});
}

QString PedidoCartoes::textoPedido() const
{
    return protocol::recordListText(m_lista);
}

bool PedidoCartoes::contem(int coluna, const QString &texto) const
{
    // Linear scan with exact comparison: values must be given in the stored form (matrícula
    // trimmed, CPF as digits).
    for (int r = 0; r < m_lista.rowCount(); ++r)
        if (m_lista.cell(r, coluna) == texto)
            return true;
    return false;
}

PedidoCartoes::Resultado PedidoCartoes::adiciona(EntradaPedido &e)
{
    Resultado r;
    // A card in the institution's own name carries (digits that begin like) its CNPJ.
    const QString cpf = funcao::SoNumero(e.cpf);
    // Example: CNPJ "12345678000190" and a CPF field whose digits start with "12345678" makes
    // nomeProprio true. A CNPJ shorter than 8 digits disables this exception.
    const bool nomeProprio = !cpf.isEmpty() && m_cnpj.size() >= 8 && cpf.left(8) == m_cnpj.left(8);
    // The entry is refused with the focus on the CPF and no message from this class.
    if (!nomeProprio && !TFuncao::CalculaCnpjCpf(cpf, true)) {
        r.foco = CampoPedido::Cpf;
        return r;
    }
    if (e.nome.trimmed().isEmpty()) {
        erro(QStringLiteral("Usuário inválido!!!"));
        r.foco = CampoPedido::Nome;
        return r;
    }
    const Money limite = valor(e.limite);
    // The entry's text is rewritten before the limit checks, so a refused limit also comes back
    // reformatted.
    e.limite = limite.format(2, true);
    // Only institution type "3" accepts a zero limit; a negative limit is refused for every type.
    const bool aceitaZero = m_tipo == u"3";
    if (limite.isNegative() || (limite.isZero() && !aceitaZero)) {
        erro(QStringLiteral("Limite do cartão inválido!!!"));
        r.foco = CampoPedido::Limite;
        return r;
    }
    // Fetched again on later entries while it stays zero, so an institution without a maximum is
    // asked each time.
    if (m_maximo.isZero() && m_buscaMaximo)
        m_maximo = valor(m_buscaMaximo());
    // An institution without a maximum (or whose maximum could not be read) has none
    // here either: the server still checks the limit when the request arrives.
    if (!m_maximo.isZero() && limite > m_maximo) {
        erro(QStringLiteral("Limite do cartão maior que o máximo permitido!!!"));
        r.foco = CampoPedido::Limite;
        return r;
    }
    const QString matricula = e.matricula.trimmed();
    // While numbering, a typed matrícula is replaced by the next number, so its duplicate check is
    // skipped.
    if (!numerando() && !matricula.isEmpty() && contem(Matricula, matricula)) {
        erro(QStringLiteral("Essa matrícula já consta na listagem!!!"));
        r.foco = CampoPedido::Matricula;
        return r;
    }
    if (contem(Cpf, cpf)) {
        erro(QStringLiteral("Esse CPF já consta na listagem!!!"));
        r.foco = CampoPedido::Cpf;
        return r;
    }
    // The prompt appears only before numbering starts. Answering No adds nothing and puts the
    // focus back on the matrícula.
    if (matricula.isEmpty() && !numerando()) {
        if (!Platform::dialogs().yesNo(kCaption,
                                       QStringLiteral("Deseja que a matrícula seja calculada pelo sistema?"),
                                       MsgButton::Yes)) {
            r.foco = CampoPedido::Matricula;
            return r;
        }
        // A missing callback is treated like a failed look-up.
        const std::optional<int> ultima = m_buscaUltima ? m_buscaUltima() : std::nullopt;
        // Numbering from 1 after a failed look-up would repeat registrations the
        // institution already has: the row waits for a typed matrícula instead.
        if (!ultima || *ultima < 0) {
            erro(QStringLiteral("Não foi possível buscar a maior matrícula da instituição. "
                                "Informe a matrícula!!!"));
            r.foco = CampoPedido::Matricula;
            return r;
        }
        // Example: a highest registration of 250 gives m_proxima 251, and numerando() becomes true
        // from here on. A highest registration of 0 gives 1.
        m_proxima = *ultima + 1;
    }
    QString numero = matricula;
    if (numerando()) {
        // Numbers typed into the list before the numbering started are not given twice.
        while (contem(Matricula, QString::number(m_proxima)))
            ++m_proxima;
        numero = QString::number(m_proxima++);
    }
    insereLinha(numero, cpf, limite, e.dependente, e.nome);
    // The fields are emptied only on success; a refused entry keeps what was typed, apart from the
    // reformatted limit.
    e = EntradaPedido{};
    r.inserida = true;
    // While numbering, the matrícula is filled automatically, so typing resumes at the CPF.
    r.foco = numerando() ? CampoPedido::Cpf : CampoPedido::Matricula;
    return r;
}

} // namespace zx
