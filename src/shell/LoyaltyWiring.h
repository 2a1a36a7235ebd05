#pragma once
// Joins the loyalty card to the pages that run parts of it: the tab itself, the sale
// page's monthly debit at segment 12, and the credited-invoices statement of a loyalty
// institution's reports.
namespace zx {

class CardPage;
class ReportsPage;
class TFrmPrincipal;

void composeLoyalty(TFrmPrincipal &frame, CardPage &cardPage, ReportsPage &reports);

} // namespace zx
