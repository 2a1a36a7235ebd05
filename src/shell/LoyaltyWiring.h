#pragma once
// Joins the loyalty card to the pages that run parts of it: the tab itself, the sale
// page's monthly debit at segment 12, and the credited-invoices statement of a loyalty
// institution's reports.
namespace zx {

class CardPage;
class ReportsPage;
class TFrmPrincipal;

// The tab (built when first shown) and the sale page's debit.
void composeLoyalty(TFrmPrincipal &frame, CardPage &cardPage);
// The reports' part, when the employees page and its reports are built.
void composeLoyaltyReports(TFrmPrincipal &frame, ReportsPage &reports);

} // namespace zx
