#pragma once
// The rules of one bank for its slips. Each bank's class registers itself by its
// class name ("TBanco" + the three-digit bank code); a preparation creates the one
// of the payee's bank, uses it and frees it.
#include <QString>
#include <functional>
#include <memory>

namespace zx {

class TBoleto;

class TClasseBanco {
public:
    virtual ~TClasseBanco() = default;

    // The bank's free field of the bar code (25 digits).
    virtual QString GetCampoLivre(const TBoleto &boleto) const = 0;
    virtual QString GetCodigoBanco(const TBoleto &boleto) const = 0;
    virtual QString GetCodigoBancoComDigito(const TBoleto &boleto) const = 0;
    virtual QString FormataAgencCodigoCedente(const TBoleto &boleto) const = 0;
    virtual QString GetDigitoNossoNum(const TBoleto &boleto) const = 0;
    virtual QString GetNumeroBancario(const TBoleto &boleto) const = 0;
    virtual QString GetNomeBanco(const TBoleto &boleto) const = 0;
    // The checks every bank makes (slip number, due date, amount); a bank adds its own
    // after calling these. Raises EBoleto.
    virtual void ChecarDadosIniciais(const TBoleto &boleto) const;
    // Fills the bank's defaults for what the slip left empty.
    virtual void InicializaDadosPadroes(TBoleto &boleto) const = 0;

    using Fabrica = std::function<std::unique_ptr<TClasseBanco>()>;
    static void registra(const QString &nomeClasse, Fabrica fabrica);
    // The bank class of that name, or null when none is registered.
    static std::unique_ptr<TClasseBanco> cria(const QString &nomeClasse);
};

} // namespace zx
