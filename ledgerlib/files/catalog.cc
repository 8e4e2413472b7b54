// The list of every layout: findLayout and the company and shared files.
#include <array>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/checking.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/imports.h"
#include "ledgerlib/files/inventory.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/schedule.h"
#include "ledgerlib/files/statement.h"

namespace gl::files {
namespace {

// Holds addresses, not copies, so every layout listed must live until the program ends.
struct Catalog {
  std::vector<const Layout*> company, shared, all;
};

const Catalog& catalog() {
  // Built once, on the first call, and const from then on. The spans handed out below view these
  // vectors directly and stay valid because nothing adds to them later.
  static const Catalog c = [] {
    Catalog c;
    c.company = {&chartLayout(),
                 &companyLayout(),
                 &journalTransactionLayout(),
                 &journalHistoryLayout(),
                 &journalNameLayout(),
                 &historyLayout("CHARTHST"),
                 &historyLayout("LASTYEAR"),
                 &historyLayout("BUDGL"),
                 &titleLayout("INCTITL"),
                 &titleLayout("BALTITL"),
                 &titleLayout("CNGTITL"),
                 &specialLayout(),
                 &departmentNameLayout(),
                 &scheduleLayout(),
                 &grossProfitLayout()};
    c.shared = {&portfolioLayout(), &portfolioMemberLayout(), &checkingAccountLayout(),
                &checkingTransactionLayout(), &checkingXrefLayout(), &importLogLayout()};
    c.all = c.company;
    c.all.insert(c.all.end(), c.shared.begin(), c.shared.end());
    // The work files go into the full list alone: findLayout and allLayouts reach them,
    // companyFiles and sharedFiles do not.
    for (const Layout* work :
         {&entryWorkLayout(), &portWorkLayout("PORT1.TMP"), &portWorkLayout("PORT2.TMP")})
      c.all.push_back(work);
    return c;
  }();
  return c;
}

}  // namespace

const Layout* findLayout(std::string_view name) {
  // A linear search with an exact, case-sensitive comparison, in the order company, shared, work
  // files. The first match wins, so a name listed twice would hide the later layout; an unknown
  // name gives null, which callers must test for.
  for (const Layout* l : catalog().all)
    if (l->name == name) return l;
  return nullptr;
}

std::span<const Layout* const> companyFiles() {
  return catalog().company;
}
std::span<const Layout* const> sharedFiles() {
  return catalog().shared;
}
std::span<const Layout* const> allLayouts() {
  return catalog().all;
}

}  // namespace gl::files
