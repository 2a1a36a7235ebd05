#pragma once
// The pages of the main window: PageControl1 and the nested page controls 2 and 3.
// Pages name the page they put their content on (or that they activate) with these.

namespace zx {

enum class PageId {
    Cartao, // tabCartao "&Cartão" (PageControl2 below it)
    Autorizar, // TabAutorizar "&Autorizar"
    Extorno, // TabExtorno "&Extornar"
    Saldo, // TabSaldo "&Saldo"
    CartFidelid, // TabCartFidelid "Ad&m. Cartão Fidelidade" (PageControl5)
    Utilit, // TabUtilit "&Utilitários" (PageControl3)
    Config, // tabConfig "C&onfigurações"
    Relatorio, // TabRelatorio "Im&pressões"
    CancCart, // TabCancCart "C&ancelamento de Cartão" (always hidden)
    Func, // tabFunc "&Funcionários da Instituição" (PageControl4)
    AutManual, // tabAutManual "Autorização Manual" (always hidden)
};

} // namespace zx
