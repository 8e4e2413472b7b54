#!/usr/bin/env python3
"""Writes the CSV files of the demo data home (demo/<CODE>/*.csv, demo/shared/*.csv).

The books of Harbor Point Property Management: two member companies, the
Elm Street Apartments (ELM) and the Millbrook Shopping Centre (MILL), and the
portfolio PHP that groups them. Every figure comes from one set of journal
entries per company, made here month by month for the fiscal years 1987 and
1988 (fiscal year end December 31), so that the chart, its history files and
the journal files agree:

  1987, periods 1-12     posted; LASTYEAR holds the period figures
  12/31/87               year-end close: the net income goes to the two
                         retained-earnings accounts (70 % / 30 %), the partner
                         distributions to the partners' capital
  1988, periods 1-3      posted; CHARTHST, JOURHIST and the CHART amounts
  1988, period 4 (April) recorded but not posted: JOURTRAN, with a few late
                         entries for closed periods (journal PP) and for the
                         prior year (journal PY) and one entry dated in May

Amounts are whole cents throughout. The output is the same on every run (a
seeded random generator gives the month-to-month variation).

Rerun from the repository root:  python3 demo/generate.py
"""

import csv
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

FIRM = "Harbor Point Property Management"
PERIOD = 4  # April 1988 is the open period
CURRENT_DATE = "043088"  # MMDDYY
YEAR_END = "123188"
PRIOR_PERIOD_JOURNAL = "PP"
TYPE20 = 3900
COMPARISON = 4490

JOURNALS = [
    ("CD", "Cash Disbursements"),
    ("CR", "Cash Receipts"),
    ("GJ", "General Journal"),
    ("IA", "Inventory Adjustments"),
    ("PP", "Prior Period Adjustments"),
]

MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
MONTH_NAMES = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


# --- Charts ---------------------------------------------------------------
#
# A chart row: (account, sub, description, type, statement code, amounts of
# a format record). Account records (types 1-10, 21, 22) get their amounts
# from the books; the amounts given here are the parameters of the layout
# and control records (ranges, blank lines, dollar-sign restarts, the
# percentage and target of an earnings distribution, the group base of an
# inventory line).

def fmt(account, sub, description, type_, code=0, a1=0, a2=0, a3=0, a4=0):
    return (account, sub, description, type_, code, (a1, a2, a3, a4))


def acct(account, sub, description, type_, code):
    return (account, sub, description, type_, code, None)


def balance_sheet(current, fixed, long_term):
    rows = [
        fmt("1000", "0000", "ASSETS", 11, a3=1),
        fmt("1005", "0000", "Current Assets", 12),
    ]
    rows += current
    rows += [
        fmt("1390", "0000", "", 14, 1),
        fmt("1395", "0000", "Total Current Assets", 13, 2, 1000, 1390, 1),
        fmt("1400", "0000", "Property and Equipment", 12),
        acct("1500", "0000", "Land", 2, 2),
    ]
    rows += fixed
    rows += [
        fmt("1590", "0000", "", 14, 2),
        fmt("1595", "0000", "Total Property & Equip.", 13, 2, 1400, 1590, 1),
        fmt("1895", "0000", "TOTAL ASSETS", 13, 3, 1000, 1890, 0, 1),
        fmt("1898", "0000", "", 15, 3),
        fmt("1899", "0000", "New page", 16),
        fmt("2000", "0000", "LIABILITIES AND EQUITY", 11, a3=1),
        fmt("2005", "0000", "Current Liabilities", 12),
        acct("2010", "0000", "Accounts Payable", 4, 11),
        acct("2020", "0000", "Accrued Expenses", 4, 11),
        acct("2030", "0000", "Tenant Security Deposits", 4, 11),
        acct("2040", "0000", "Prepaid Rent", 4, 11),
        acct("2050", "0000", "Accrued Property Taxes", 4, 11),
        fmt("2090", "0000", "", 14, 1),
        fmt("2095", "0000", "Total Current Liabilities", 13, 12, 2000, 2090, 1),
        fmt("2100", "0000", "Long-Term Liabilities", 12),
    ]
    rows += long_term
    rows += [
        fmt("2190", "0000", "", 14, 1),
        fmt("2195", "0000", "Total Long-Term Liab.", 13, 12, 2100, 2190, 1),
        fmt("2290", "0000", "", 14, 2),
        fmt("2295", "0000", "Total Liabilities", 13, 13, 2000, 2290, 2),
        fmt("3000", "0000", "Partners' Equity", 12),
        acct("3010", "0000", "Partners' Capital", 6, 11),
        acct("3020", "0000", "Partner Distributions", 6, 11),
        acct("3100", "0000", "Retained Earnings - Oper.", 7, 11),
        acct("3110", "0000", "Retained Earnings-Reserve", 7, 11),
        fmt("3200", "0000", "Current Earnings - Oper.", 25, 11, 70, 3100),
        fmt("3210", "0000", "Current Earnings-Reserve", 25, 11, 30, 3110),
        fmt("3290", "0000", "", 14, 1),
        fmt("3295", "0000", "Total Partners' Equity", 13, 13, 3000, 3290, 1),
        fmt("3390", "0000", "", 14, 3),
        fmt("3395", "0000", "TOTAL LIAB. & EQUITY", 13, 13, 2000, 3390, 0, 1),
        fmt("3398", "0000", "", 15, 3),
        fmt(str(TYPE20), "0000", "INCOME STATEMENT", 20),
    ]
    return rows


def income_statement(revenue, cost_title, operating, financing):
    rows = [
        fmt("3950", "0001", "Departmental Statement", 12, a3=1),
        fmt("4000", "0000", "Revenue", 12),
    ]
    rows += revenue
    rows += [
        fmt("4480", "0000", "", 18),
        fmt("4490", "0000", "Total Revenue", 17, 10, 4000, 4480, 1),
        fmt("5000", "0000", cost_title, 12),
        acct("5100", "0000", "Beginning Stock", 22, 1),
        acct("5110", "0000", "Purchases", 9, 1),
        fmt("5120", "0000", "Less Ending Stock", 23, 1, 0, 0, 1300, 0),
        fmt("5180", "0000", "", 18),
        fmt("5190", "0000", "Cost of Sales", 17, 1, 5000, 5180, 1),
        fmt("6000", "0000", "Operating Expenses", 12),
    ]
    rows += operating
    rows += [
        fmt("6480", "0000", "", 18),
        fmt("6490", "0000", "Total Operating Expenses", 17, 1, 6000, 6480, 1),
        fmt("7000", "0000", "Financing & Depreciation", 12),
    ]
    rows += financing
    rows += [
        fmt("7480", "0000", "", 18),
        fmt("7490", "0000", "Total Financing & Depr.", 17, 1, 7000, 7480, 1),
        fmt("8980", "0000", "", 18),
        fmt("8990", "0000", "NET INCOME", 17, 10, 4000, 8980, 0, 1),
        fmt("8995", "0000", "", 19),
        fmt("9990", "0000", "END OF INCOME STATEMENT", 20),
    ]
    return rows


CURRENT_ASSETS = [
    acct("1010", "0000", "Cash - Operating", 1, 1),
    acct("1020", "0000", "Cash - Security Deposits", 1, 1),
    acct("1030", "0000", "Petty Cash", 1, 1),
    acct("1100", "0000", "Tenant Receivables", 1, 1),
    acct("1200", "0000", "Prepaid Insurance", 1, 1),
]

ELM_CHART = balance_sheet(
    CURRENT_ASSETS + [acct("1300", "0000", "Vending Stock", 21, 1)],
    [
        acct("1510", "0000", "Buildings", 2, 1),
        acct("1515", "0000", "Accum. Depr. - Buildings", 3, 11),
        acct("1520", "0000", "Furniture & Appliances", 2, 1),
        acct("1525", "0000", "Accum. Depr. - Furniture", 3, 11),
    ],
    [
        acct("2110", "0000", "Mortgage Payable", 5, 11),
        acct("2120", "0000", "Equipment Loan", 5, 11),
    ],
) + income_statement(
    [
        acct("4010", "0110", "Rent - North Tower", 8, 10),
        acct("4010", "0120", "Rent - South Tower", 8, 10),
        acct("4020", "0110", "Vacancy Loss - North", 8, 10),
        acct("4020", "0120", "Vacancy Loss - South", 8, 10),
        acct("4100", "0000", "Late Fees & Charges", 8, 10),
        acct("4200", "0000", "Laundry Income", 8, 10),
        acct("4300", "0000", "Vending Sales", 8, 10),
    ],
    "Cost of Vending Sales",
    [
        acct("6010", "0110", "Utilities - North Tower", 9, 1),
        acct("6010", "0120", "Utilities - South Tower", 9, 1),
        acct("6020", "0110", "Repairs & Maint. - North", 9, 1),
        acct("6020", "0120", "Repairs & Maint. - South", 9, 1),
        acct("6030", "0000", "Janitorial & Cleaning", 9, 1),
        acct("6040", "0000", "Grounds & Snow Removal", 9, 1),
        acct("6050", "0000", "Management Fees", 9, 1),
        acct("6060", "0000", "Payroll - Superintendent", 9, 1),
        acct("6070", "0000", "Insurance", 9, 1),
        acct("6080", "0000", "Property Taxes", 9, 1),
        acct("6090", "0000", "Advertising", 9, 1),
        acct("6100", "0000", "Office & Administrative", 9, 1),
        acct("6110", "0000", "Bad Debts", 9, 1),
    ],
    [
        acct("7010", "0000", "Depreciation - Buildings", 10, 1),
        acct("7020", "0000", "Depreciation - Furniture", 10, 1),
        acct("7100", "0000", "Mortgage Interest", 9, 1),
        acct("7110", "0000", "Equipment Loan Interest", 9, 1),
    ],
)

MILL_CHART = balance_sheet(
    CURRENT_ASSETS + [acct("1300", "0000", "Kiosk Merchandise", 21, 1)],
    [
        acct("1510", "0000", "Buildings", 2, 1),
        acct("1515", "0000", "Accum. Depr. - Buildings", 3, 11),
        acct("1530", "0000", "Parking Lot & Site Impr.", 2, 1),
        acct("1535", "0000", "Accum. Depr. - Site Impr.", 3, 11),
    ],
    [acct("2110", "0000", "Mortgage Payable", 5, 11)],
) + income_statement(
    [
        acct("4010", "0100", "Base Rent - Retail Shops", 8, 10),
        acct("4010", "0200", "Base Rent - Restaurants", 8, 10),
        acct("4050", "0100", "Percentage Rent - Retail", 8, 10),
        acct("4050", "0200", "Percentage Rent - Rest.", 8, 10),
        acct("4100", "0100", "CAM Recoveries - Retail", 8, 10),
        acct("4100", "0200", "CAM Recoveries - Rest.", 8, 10),
        acct("4150", "0000", "Tax & Insurance Recovery", 8, 10),
        acct("4300", "0000", "Kiosk Sales", 8, 10),
        acct("4400", "0000", "Parking & Other Income", 8, 10),
    ],
    "Cost of Kiosk Sales",
    [
        acct("6010", "0000", "Common Area Utilities", 9, 1),
        acct("6020", "0000", "Common Area Maintenance", 9, 1),
        acct("6025", "0000", "Security Services", 9, 1),
        acct("6030", "0100", "Repairs - Retail Shops", 9, 1),
        acct("6030", "0200", "Repairs - Restaurants", 9, 1),
        acct("6040", "0000", "Grounds & Snow Removal", 9, 1),
        acct("6050", "0000", "Management Fees", 9, 1),
        acct("6060", "0000", "Payroll - Maintenance", 9, 1),
        acct("6070", "0000", "Insurance", 9, 1),
        acct("6080", "0000", "Property Taxes", 9, 1),
        acct("6085", "0000", "Leasing Commissions", 9, 1),
        acct("6095", "0000", "Marketing Fund", 9, 1),
        acct("6100", "0000", "Office & Administrative", 9, 1),
        acct("6110", "0000", "Bad Debts", 9, 1),
    ],
    [
        acct("7010", "0000", "Depreciation - Buildings", 10, 1),
        acct("7030", "0000", "Depreciation - Site Impr.", 10, 1),
        acct("7100", "0000", "Mortgage Interest", 9, 1),
    ],
)


# --- Journal entries --------------------------------------------------------

class Books:
    """The entries of one company, in the order they were recorded."""

    def __init__(self):
        self.entries = []  # (journal, date YYMMDD, reference, description, lines)

    def entry(self, journal, year, month, day, reference, description, lines):
        lines = [(a, s, c) for a, s, c in lines if c != 0]
        assert sum(c for _, _, c in lines) == 0, (description, lines)
        assert len(description) <= 20 and len(reference) <= 5, description
        self.entries.append((journal, f"{year:02d}{month:02d}{day:02d}", reference,
                             description, lines))


def cents(x):
    return int(round(x))


def month_end(month):
    return MONTH_DAYS[month - 1]


class Loan:
    def __init__(self, balance, rate, payment):
        self.balance, self.rate, self.payment = balance, rate, payment

    def pay(self):
        interest = cents(self.balance * self.rate / 12)
        principal = self.payment - interest
        self.balance -= principal
        return interest, principal


def elm_month(books, rng, year, month, state):
    """One month of the Elm Street Apartments."""
    g = 1.0 if year == 87 else 1.045
    mon = MONTH_NAMES[month - 1]
    winter = month in (1, 2, 3, 11, 12)
    e = lambda *a: books.entry(*a)

    north, south = cents(24 * 61000 * g), cents(24 * 59000 * g)
    vac_n = rng.choice([0, 0, 1, 1, 2]) * cents(61000 * g)
    vac_s = rng.choice([0, 1, 1, 2]) * cents(59000 * g)
    net = north + south - vac_n - vac_s
    e("GJ", year, month, 1, f"R{month:02d}", f"Rent charges {mon}",
      [("1100", "0000", net), ("4020", "0110", vac_n), ("4020", "0120", vac_s),
       ("4010", "0110", -north), ("4010", "0120", -south)])

    interest, principal = state["mortgage"].pay()
    e("CD", year, month, 1, f"M{month:02d}", f"Mortgage pmt {mon}",
      [("7100", "0000", interest), ("2110", "0000", principal),
       ("1010", "0000", -state["mortgage"].payment)])
    interest, principal = state["loan"].pay()
    e("CD", year, month, 1, f"L{month:02d}", f"Equip. loan pmt {mon}",
      [("7110", "0000", interest), ("2120", "0000", principal),
       ("1010", "0000", -state["loan"].payment)])

    first = cents(net * rng.uniform(0.62, 0.70))
    e("CR", year, month, 5, f"D{month:02d}A", "Rent deposit",
      [("1010", "0000", first), ("1100", "0000", -first)])
    purchases = cents(state["vending"] * rng.uniform(0.58, 0.66))
    e("CD", year, month, 8, f"V{month:02d}", "Vending purchases",
      [("5110", "0000", purchases), ("1010", "0000", -purchases)])
    late = cents(rng.uniform(4000, 18000))
    e("CR", year, month, 10, f"F{month:02d}", "Late fees",
      [("1010", "0000", late), ("4100", "0000", -late)])

    util_n = cents(rng.uniform(210000, 260000) if winter else rng.uniform(150000, 190000))
    util_s = cents(util_n * rng.uniform(0.92, 1.02))
    e("CD", year, month, 12, f"U{month:02d}", f"Utilities {mon}",
      [("6010", "0110", util_n), ("6010", "0120", util_s), ("1010", "0000", -util_n - util_s)])

    rep_n, rep_s = cents(rng.uniform(40000, 140000)), cents(rng.uniform(40000, 140000))
    e("GJ", year, month, 14, f"I{month:02d}", f"Repair invoices {mon}",
      [("6020", "0110", rep_n), ("6020", "0120", rep_s), ("2010", "0000", -rep_n - rep_s)])

    second = cents((net - first) * rng.uniform(0.93, 1.0) + state["receivable_catch_up"])
    state["receivable_catch_up"] = 0
    e("CR", year, month, 15, f"D{month:02d}B", "Rent deposit",
      [("1010", "0000", second), ("1100", "0000", -second)])
    payroll = cents(120000 * g)
    e("CD", year, month, 15, f"P{month:02d}A", "Payroll",
      [("6060", "0000", payroll), ("1010", "0000", -payroll)])
    jan = cents(60000 * g)
    e("CD", year, month, 16, f"J{month:02d}", "Janitorial service",
      [("6030", "0000", jan), ("1010", "0000", -jan)])
    grounds = cents(rng.uniform(55000, 95000) if winter else rng.uniform(25000, 40000))
    e("CD", year, month, 18, f"G{month:02d}", "Grounds & snow",
      [("6040", "0000", grounds), ("1010", "0000", -grounds)])

    laundry = cents(rng.uniform(82000, 108000))
    vending = cents(rng.uniform(62000, 88000))
    state["vending"] = vending
    e("CR", year, month, 20, f"C{month:02d}", "Laundry & vending",
      [("1010", "0000", laundry + vending), ("4200", "0000", -laundry),
       ("4300", "0000", -vending)])

    office = cents(rng.uniform(15000, 38000))
    ads = cents(rng.uniform(8000, 45000))
    e("CD", year, month, 22, f"O{month:02d}", "Office & advertising",
      [("6100", "0000", office), ("6090", "0000", ads), ("1010", "0000", -office - ads)])
    ap = state["payable"]
    e("CD", year, month, 25, f"A{month:02d}", "Pay vendor invoices",
      [("2010", "0000", ap), ("1010", "0000", -ap)])
    state["payable"] = rep_n + rep_s
    fee = cents((first + second) * 0.05)
    e("CD", year, month, 28, f"MF{month:02d}", "Management fee",
      [("6050", "0000", fee), ("1010", "0000", -fee)])
    e("CD", year, month, month_end(month), f"P{month:02d}B", "Payroll",
      [("6060", "0000", payroll), ("1010", "0000", -payroll)])

    if month in (4, 10):
        tax = 6 * state["tax_month"]
        e("CD", year, month, 20, f"T{month:02d}", "Property tax payment",
          [("2050", "0000", tax), ("1010", "0000", -tax)])
    if month == 7:
        premium = 12 * 41000
        state["insurance"] = 41000
        e("CD", year, month, 1, "INS", "Insurance renewal",
          [("1200", "0000", premium), ("1010", "0000", -premium)])
    if month % 3 == 0:
        e("CD", year, month, 30, f"Q{month // 3}", "Partner distribution",
          [("3020", "0000", 1200000), ("1010", "0000", -1200000)])
    if month in (2, 6, 9, 11):
        bad = cents(rng.uniform(20000, 60000))
        state["receivable_catch_up"] = bad
        e("GJ", year, month, 26, f"W{month:02d}", "Write off tenant",
          [("6110", "0000", bad), ("1100", "0000", -bad)])
    return vending, purchases


def elm_month_end(books, year, month, state, sales, purchases, posted):
    end = month_end(month)
    mon = MONTH_NAMES[month - 1]
    e = lambda *a: books.entry(*a)
    e("GJ", year, month, end, f"X{month:02d}", f"Depreciation {mon}",
      [("7010", "0000", 402778), ("1515", "0000", -402778),
       ("7020", "0000", 114286), ("1525", "0000", -114286)])
    e("GJ", year, month, end, f"N{month:02d}", f"Insurance exp. {mon}",
      [("6070", "0000", state["insurance"]), ("1200", "0000", -state["insurance"])])
    e("GJ", year, month, end, f"TX{month:02d}", f"Property tax {mon}",
      [("6080", "0000", state["tax_month"]), ("2050", "0000", -state["tax_month"])])
    if posted:
        inventory_adjustment(books, year, month, sales, purchases, 0.62)


def mill_month(books, rng, year, month, state):
    """One month of the Millbrook Shopping Centre."""
    g = 1.0 if year == 87 else 1.04
    mon = MONTH_NAMES[month - 1]
    winter = month in (1, 2, 3, 11, 12)
    e = lambda *a: books.entry(*a)

    retail, rest = cents(1520000 * g), cents(700000 * g)
    cam_r, cam_f, taxrec = cents(240000 * g), cents(130000 * g), cents(200000 * g)
    billed = retail + rest + cam_r + cam_f + taxrec
    e("GJ", year, month, 1, f"R{month:02d}", f"Rent & CAM bill {mon}",
      [("1100", "0000", billed), ("4010", "0100", -retail), ("4010", "0200", -rest),
       ("4100", "0100", -cam_r), ("4100", "0200", -cam_f), ("4150", "0000", -taxrec)])
    interest, principal = state["mortgage"].pay()
    e("CD", year, month, 1, f"M{month:02d}", f"Mortgage pmt {mon}",
      [("7100", "0000", interest), ("2110", "0000", principal),
       ("1010", "0000", -state["mortgage"].payment)])

    first = cents(billed * rng.uniform(0.70, 0.80))
    e("CR", year, month, 5, f"D{month:02d}A", "Tenant receipts",
      [("1010", "0000", first), ("1100", "0000", -first)])
    purchases = cents(state["kiosk"] * rng.uniform(0.55, 0.64))
    e("CD", year, month, 9, f"K{month:02d}", "Kiosk purchases",
      [("5110", "0000", purchases), ("1010", "0000", -purchases)])
    util = cents(rng.uniform(200000, 240000) if winter else rng.uniform(150000, 185000))
    e("CD", year, month, 11, f"U{month:02d}", f"CA utilities {mon}",
      [("6010", "0000", util), ("1010", "0000", -util)])
    cam = cents(150000 * g)
    sec = cents(120000 * g)
    e("CD", year, month, 12, f"S{month:02d}", "Maint. & security",
      [("6020", "0000", cam), ("6025", "0000", sec), ("1010", "0000", -cam - sec)])
    rep_r, rep_f = cents(rng.uniform(25000, 80000)), cents(rng.uniform(30000, 90000))
    e("GJ", year, month, 14, f"I{month:02d}", f"Repair invoices {mon}",
      [("6030", "0100", rep_r), ("6030", "0200", rep_f), ("2010", "0000", -rep_r - rep_f)])
    second = cents((billed - first) * rng.uniform(0.94, 1.0) + state["receivable_catch_up"])
    state["receivable_catch_up"] = 0
    e("CR", year, month, 15, f"D{month:02d}B", "Tenant receipts",
      [("1010", "0000", second), ("1100", "0000", -second)])
    payroll = cents(90000 * g)
    e("CD", year, month, 15, f"P{month:02d}A", "Payroll",
      [("6060", "0000", payroll), ("1010", "0000", -payroll)])
    grounds = cents(rng.uniform(120000, 260000) if winter else rng.uniform(30000, 50000))
    e("CD", year, month, 18, f"G{month:02d}", "Grounds & snow",
      [("6040", "0000", grounds), ("1010", "0000", -grounds)])
    kiosk = cents(rng.uniform(250000, 400000))
    state["kiosk"] = kiosk
    parking = cents(rng.uniform(20000, 45000))
    e("CR", year, month, 20, f"C{month:02d}", "Kiosk & parking",
      [("1010", "0000", kiosk + parking), ("4300", "0000", -kiosk),
       ("4400", "0000", -parking)])
    office = cents(rng.uniform(12000, 30000))
    mkt = cents(30000 * g)
    e("CD", year, month, 22, f"O{month:02d}", "Office & marketing",
      [("6100", "0000", office), ("6095", "0000", mkt), ("1010", "0000", -office - mkt)])
    ap = state["payable"]
    e("CD", year, month, 25, f"A{month:02d}", "Pay vendor invoices",
      [("2010", "0000", ap), ("1010", "0000", -ap)])
    state["payable"] = rep_r + rep_f
    fee = cents((first + second) * 0.04)
    e("CD", year, month, 28, f"MF{month:02d}", "Management fee",
      [("6050", "0000", fee), ("1010", "0000", -fee)])
    e("CD", year, month, month_end(month), f"P{month:02d}B", "Payroll",
      [("6060", "0000", payroll), ("1010", "0000", -payroll)])

    if month % 3 == 0:
        pr, pf = cents(rng.uniform(20000, 150000)), cents(rng.uniform(80000, 250000))
        e("CR", year, month, 20, f"PR{month // 3}", "Percentage rent",
          [("1010", "0000", pr + pf), ("4050", "0100", -pr), ("4050", "0200", -pf)])
        e("CD", year, month, 30, f"Q{month // 3}", "Partner distribution",
          [("3020", "0000", 1000000), ("1010", "0000", -1000000)])
    if month in (4, 10):
        tax = 6 * state["tax_month"]
        e("CD", year, month, 20, f"T{month:02d}", "Property tax payment",
          [("2050", "0000", tax), ("1010", "0000", -tax)])
    if month == 7:
        state["insurance"] = 62000
        e("CD", year, month, 1, "INS", "Insurance renewal",
          [("1200", "0000", 12 * 62000), ("1010", "0000", -12 * 62000)])
    if month in (2, 5, 9):
        lease = cents(rng.uniform(150000, 320000))
        e("CD", year, month, 24, f"LC{month:02d}", "Leasing commission",
          [("6085", "0000", lease), ("1010", "0000", -lease)])
    if month in (3, 8, 12):
        bad = cents(rng.uniform(30000, 90000))
        state["receivable_catch_up"] = bad
        e("GJ", year, month, 26, f"W{month:02d}", "Write off tenant",
          [("6110", "0000", bad), ("1100", "0000", -bad)])
    if (year, month) == (88, 3):
        mill_parking_project(books, state)
    return kiosk, purchases


def mill_parking_project(books, state):
    """March 1988 at Millbrook: the parking lot is resurfaced, paid for by a
    mortgage advance, a capital contribution of the partners and the sale of
    a strip of land to the town at its book value, so that the statement of
    changes shows every kind of source and use of working capital."""
    e = lambda *a: books.entry(*a)
    advance = 4000000
    state["mortgage"].balance += advance
    e("CR", 88, 3, 2, "MA01", "Mortgage advance",
      [("1010", "0000", advance), ("2110", "0000", -advance)])
    e("CR", 88, 3, 3, "PC01", "Partner contribution",
      [("1010", "0000", 1500000), ("3010", "0000", -1500000)])
    e("CR", 88, 3, 10, "LS01", "Land strip sold",
      [("1010", "0000", 1200000), ("1500", "0000", -1200000)])
    e("CD", 88, 3, 21, "PL01", "Parking resurfacing",
      [("1530", "0000", 4850000), ("1010", "0000", -4850000)])


def mill_month_end(books, year, month, state, sales, purchases, posted):
    end = month_end(month)
    mon = MONTH_NAMES[month - 1]
    e = lambda *a: books.entry(*a)
    e("GJ", year, month, end, f"X{month:02d}", f"Depreciation {mon}",
      [("7010", "0000", 361111), ("1515", "0000", -361111),
       ("7030", "0000", 100000), ("1535", "0000", -100000)])
    e("GJ", year, month, end, f"N{month:02d}", f"Insurance exp. {mon}",
      [("6070", "0000", state["insurance"]), ("1200", "0000", -state["insurance"])])
    e("GJ", year, month, end, f"TX{month:02d}", f"Property tax {mon}",
      [("6080", "0000", state["tax_month"]), ("2050", "0000", -state["tax_month"])])
    if posted:
        inventory_adjustment(books, year, month, sales, purchases, 0.60)


def inventory_adjustment(books, year, month, sales, purchases, cost_ratio):
    """The gross-profit entry of a closed month, as the inventory adjustment
    computes it: stock grows by the purchases less the cost of the sales."""
    change = purchases - cents(cost_ratio * sales)
    books.entry("IA", year, month, month_end(month), "AUTO", "INVENTORY ADJUSTMENT",
                [("1300", "0000", change), ("5100", "0000", -change)])


# --- Companies ----------------------------------------------------------------

COMPANIES = {
    "ELM": dict(
        name="Elm Street Apartments",
        address="410 Elm Street", city="Portland", region="ME", zip="04102",
        dept_form="P",
        chart=ELM_CHART,
        opening={
            "1010": 4200000, "1020": 2400000, "1030": 20000, "1100": 320000,
            "1200": 240000, "1300": 150000, "1500": 18000000, "1510": 145000000,
            "1515": -29000000, "1520": 9600000, "1525": -3840000,
            "2010": -650000, "2020": -310000, "2030": -2400000, "2040": -240000,
            "2050": -640000, "2110": -82000000, "2120": -4000000, "3010": -30000000,
        },
        state=lambda: dict(mortgage=Loan(82000000, 0.095, 760000),
                           loan=Loan(4000000, 0.12, 150000), vending=75000,
                           payable=650000, insurance=40000, tax_month=320000,
                           receivable_catch_up=0),
        month=elm_month, month_end=elm_month_end, cost_ratio=0.62,
        late=[
            ("PP", "880322", "PP01", "Late water bill Mar",
             [("6010", "0110", 41275), ("2010", "0000", -41275)]),
            ("PP", "880218", "PP02", "Recode Feb repairs",
             [("6020", "0120", 18500), ("6020", "0110", -18500)]),
            ("PY", "871231", "AJE1", "Audit: accr interest",
             [("7100", "0000", 52000), ("2020", "0000", -52000)]),
            ("PY", "871130", "AJE2", "Audit: tax bill adj.",
             [("6080", "0000", 31000), ("2050", "0000", -31000)]),
            ("CR", "880502", "D05A", "May rent paid early",
             [("1010", "0000", 121000), ("2040", "0000", -121000)]),
        ],
        bank="FNB 0041-22871",
        departments=[("0110", "North Tower"), ("0120", "South Tower"),
                     ("DP10", "North Tower"), ("DP20", "South Tower"),
                     ("DV01", "Elm Street Apartments")],
        special=("N", [("April", "04", "04", "C"), ("Year to Date", "01", "04", "C"),
                       ("Budget YTD", "01", "04", "B"), ("Last Year YTD", "01", "04", "L"),
                       ("Budget 1988", "01", "12", "B")]),
        schedules=[
            ("0010", "Schedule of Cash and Receivables", 1000, 1299, "N", "N", "N"),
            ("0020", "Schedule of Property and Equipment", 1510, 1525, "N", "N", "N"),
            ("0030", "Schedule of Revenue", 4000, 4479, "Y", "N", "Y"),
            ("0040", "Schedule of Cost of Vending Sales", 5000, 5179, "Y", "N", "N"),
            ("0050", "Schedule of Operating Expenses", 6000, 6479, "Y", "Y", "Y"),
            ("0060", "Schedule of Financing & Depreciation", 7000, 7479, "N", "N", "N"),
        ],
    ),
    "MILL": dict(
        name="Millbrook Shopping Centre",
        address="88 Millbrook Road", city="Westbrook", region="ME", zip="04092",
        dept_form="D",
        chart=MILL_CHART,
        opening={
            "1010": 3500000, "1020": 1800000, "1030": 15000, "1100": 410000,
            "1200": 360000, "1300": 220000, "1500": 25000000, "1510": 130000000,
            "1515": -17300000, "1530": 18000000, "1535": -6000000,
            "2010": -720000, "2020": -280000, "2030": -1800000, "2040": -300000,
            "2050": -520000, "2110": -110000000, "3010": -40000000,
        },
        state=lambda: dict(mortgage=Loan(110000000, 0.10, 1060000), kiosk=320000,
                           payable=720000, insurance=60000, tax_month=260000,
                           receivable_catch_up=0),
        month=mill_month, month_end=mill_month_end, cost_ratio=0.60,
        late=[
            ("PP", "880315", "PP01", "Snow plowing Mar",
             [("6040", "0000", 68000), ("2010", "0000", -68000)]),
            ("PP", "880125", "PP02", "Recode Jan repairs",
             [("6030", "0200", 23550), ("6030", "0100", -23550)]),
            ("PY", "871231", "AJE1", "Audit: CAM true-up",
             [("1100", "0000", 145000), ("4100", "0100", -95000),
              ("4100", "0200", -50000)]),
            ("PY", "871031", "AJE2", "Audit: accrued util.",
             [("6010", "0000", 27500), ("2020", "0000", -27500)]),
        ],
        bank="FNB 0041-30954",
        departments=[("0100", "Retail Shops"), ("0200", "Restaurants"),
                     ("DV01", "Retail Shops"), ("DV02", "Restaurants")],
        special=("Y", [("Year to Date", "01", "04", "C"), ("Budget YTD", "01", "04", "B"),
                       ("Last Year YTD", "01", "04", "L")]),
        schedules=[
            ("0010", "Schedule of Cash and Receivables", 1000, 1299, "N", "N", "N"),
            ("0020", "Schedule of Property and Equipment", 1510, 1535, "N", "N", "N"),
            ("0030", "Schedule of Revenue", 4000, 4479, "Y", "Y", "Y"),
            ("0040", "Schedule of Cost of Kiosk Sales", 5000, 5179, "Y", "N", "N"),
            ("0050", "Schedule of Operating Expenses", 6000, 6479, "Y", "N", "Y"),
            ("0060", "Schedule of Financing & Depreciation", 7000, 7479, "N", "N", "N"),
        ],
    ),
}

PORTFOLIO = ("PHP", "Harbor Point Portfolio")
SHARES = {"ELM": 10000, "MILL": 6000}

INCOME_TYPES = {8, 9, 10, 22}


def is_balance(type_):
    return 1 <= type_ <= 7 or type_ == 21


def money(c):
    return f"{c / 100:.2f}"


def build(code, company):
    """Runs the company's year and a third; returns what the CSVs need."""
    rng = random.Random(f"{code}-1987")
    chart = company["chart"]
    types = {(a, s): t for a, s, _, t, _, f in chart if f is None}
    for (a, s), t in types.items():
        assert is_balance(t) or t in INCOME_TYPES, (a, s, t)
    state = company["state"]()
    books = Books()

    # 1987: twelve posted periods.
    for month in range(1, 13):
        sales, purchases = company["month"](books, rng, 87, month, state)
        company["month_end"](books, 87, month, state, sales, purchases, True)
    last_year_entries = books.entries
    books = Books()
    # 1988: three posted periods, then April recorded.
    for month in range(1, PERIOD + 1):
        sales, purchases = company["month"](books, rng, 88, month, state)
        company["month_end"](books, 88, month, state, sales, purchases, month < PERIOD)
        if month == PERIOD - 1:
            posted_entries = books.entries
            books = Books()
    current_entries = books.entries
    for journal, date, ref, desc, lines in company["late"]:
        books.entry(journal, int(date[0:2]), int(date[2:4]), int(date[4:6]), ref, desc, lines)
    unposted = books.entries

    def key(a, s):
        assert (a, s) in types, (code, a, s)
        return (a, s)

    # Balances and period figures.
    balance = {k: 0 for k in types}
    for a, c in company["opening"].items():
        balance[key(a, "0000")] += c
    opening_total = sum(balance.values())
    balance[("3100", "0000")] = -cents(opening_total * 0.7)
    balance[("3110", "0000")] = -opening_total - balance[("3100", "0000")]
    assert sum(balance.values()) == 0

    def run_year(entries, periods):
        figures = {k: [0] * 13 for k in types}
        debits = {k: 0 for k in types}
        credits = {k: 0 for k in types}
        last_debits = {k: 0 for k in types}
        last_credits = {k: 0 for k in types}
        activity = {k: [0] * 13 for k in types}
        for journal, date, ref, desc, lines in entries:
            p = int(date[2:4])
            for a, s, c in lines:
                k = key(a, s)
                activity[k][p - 1] += c
                if c > 0:
                    debits[k] += c
                else:
                    credits[k] += c
                if p == periods:
                    if c > 0:
                        last_debits[k] += c
                    else:
                        last_credits[k] += c
        for k in types:
            if is_balance(types[k]):
                run = balance[k]
                for p in range(periods):
                    run += activity[k][p]
                    figures[k][p] = run
            else:
                figures[k][:periods] = activity[k][:periods]
        return figures, activity, debits, credits, last_debits, last_credits

    last_year, ly_activity, *_ = run_year(last_year_entries, 12)
    # Year-end close of 1987.
    for k in types:
        if is_balance(types[k]):
            balance[k] = last_year[k][11]
    net_income = sum(sum(ly_activity[k]) for k in types if not is_balance(types[k]))
    operating = cents(net_income * 0.7)
    balance[("3100", "0000")] += operating
    balance[("3110", "0000")] += net_income - operating
    balance[("3010", "0000")] += balance[("3020", "0000")]
    balance[("3020", "0000")] = 0
    assert sum(v for k, v in balance.items() if is_balance(types[k])) == 0
    opening_1988 = dict(balance)

    history, activity, debits, credits, last_debits, last_credits = run_year(
        posted_entries, PERIOD - 1)

    chart_rows = []
    for a, s, desc, t, sc, params in chart:
        assert len(desc) <= 25, desc
        if params is not None:
            amounts = list(params) + [0]
        elif is_balance(t):
            k = (a, s)
            end = history[k][PERIOD - 2]
            assert end - debits[k] - credits[k] == opening_1988[k]
            amounts = [end, debits[k], credits[k], last_debits[k], last_credits[k]]
            amounts = [x / 100 for x in amounts]
        else:
            k = (a, s)
            amounts = [activity[k][PERIOD - 2] / 100, sum(activity[k][:PERIOD - 1]) / 100, 0, 0, 0]
            if t == 22:
                # The beginning-stock line names its group base, the stock
                # account, as the ending-stock line (5120) does.
                amounts[2] = 1300
        chart_rows.append(dict(account=a, sub=s, description=desc, type=t,
                               statement_code=sc,
                               **{f"amount{i + 1}": number(v) for i, v in enumerate(amounts)}))

    def period_rows(figures):
        rows = []
        for (a, s), values in sorted(figures.items()):
            if any(values):
                rows.append(dict(account=a, sub=s,
                                 **{f"p{i + 1}": money(v) for i, v in enumerate(values)}))
        return rows

    budget = {}
    for k, t in types.items():
        if not is_balance(t) and t != 22:
            budget[k] = [cents(v * (1.06 if v < 0 else 1.03) / 1000) * 1000
                         for v in ly_activity[k][:12]] + [0]

    # The year-to-date ledger starts each balance-sheet account from its
    # beginning-balance record (reference "BEG"), the account's first in
    # the journal history.
    history_rows = [dict(account=a, sub=s, date="871231", journal="GJ",
                         description="Beginning balance", reference="BEG", amount=money(c))
                    for (a, s), c in sorted(opening_1988.items())
                    if is_balance(types[(a, s)]) and c != 0]
    for journal, date, ref, desc, lines in posted_entries:
        for a, s, c in lines:
            history_rows.append(dict(account=a, sub=s, date=date, journal=journal,
                                     description=desc, reference=ref, amount=money(c)))
    history_rows.sort(key=lambda r: (r["account"], r["sub"], r["date"]))

    transaction_rows = []
    seq = 0
    for journal, date, ref, desc, lines in unposted:
        for a, s, c in lines:
            seq += 1
            transaction_rows.append(dict(journal=journal, seq=seq, date=date, reference=ref,
                                         description=desc, account=a, sub=s, amount=money(c)))
    cash = history[("1010", "0000")][PERIOD - 2] + sum(
        c for _, _, _, _, lines in unposted for a, s, c in lines if (a, s) == ("1010", "0000"))

    return dict(chart=chart_rows, charthst=period_rows(history),
                lastyear=period_rows(last_year), budgl=period_rows(budget),
                jourhist=history_rows, jourtran=transaction_rows, cash=cash,
                current=current_entries)


def number(v):
    if isinstance(v, int):
        return str(v)
    text = f"{v:.2f}"
    return text[:-3] if text.endswith(".00") else text


def write(folder, name, fields, rows):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".csv"), "w", newline="", encoding="utf-8") as out:
        w = csv.DictWriter(out, fieldnames=fields, lineterminator="\n")
        w.writeheader()
        for row in rows:
            w.writerow(row)


def company_record(name, address, city, state, zip_, dept_form, status):
    return dict(name=name, address=address, city=city, state=state, zip=zip_, period=PERIOD,
                current_date=CURRENT_DATE, fiscal_year_end=YEAR_END, option1="Y",
                option2="N", option3="Y", option4="Y", type20_account=TYPE20,
                comparison_account=COMPARISON, dept_form=dept_form,
                prior_period_journal=PRIOR_PERIOD_JOURNAL, status=status)


NAMEGL_FIELDS = ["name", "address", "city", "state", "zip", "period", "current_date",
                 "fiscal_year_end", "option1", "option2", "option3", "option4",
                 "type20_account", "comparison_account", "dept_form",
                 "prior_period_journal", "status"]
TITLE_FIELDS = ["line1", "line2", "line3", "line4", "line5"]
FOOTING = "Unaudited - for management use only"
# The chart's amounts are those of the closed periods (April is not posted).
POSTED_THROUGH = "Through March 31, 1988 - in whole dollars"


def write_titles(folder):
    write(folder, "INCTITL", TITLE_FIELDS,
          [dict(line1="Statement of Income and Expenses", line2="", line3="",
                line4=FOOTING, line5=FIRM)])
    write(folder, "BALTITL", TITLE_FIELDS,
          [dict(line1="Balance Sheet", line2="", line3="", line4=FOOTING, line5=FIRM)])
    write(folder, "CNGTITL", TITLE_FIELDS,
          [dict(line1="Analysis of Changes in Working Capital",
                line2="Sources and Uses of Working Capital", line3=POSTED_THROUGH,
                line4=POSTED_THROUGH, line5=FOOTING)])


def write_special(folder, percent, columns):
    fields = ["percent_flag"]
    row = dict(percent_flag=percent)
    for c, (heading, first, last, source) in enumerate(columns, start=1):
        names = [f"column{c}_heading", f"column{c}_first_period", f"column{c}_last_period",
                 f"column{c}_source"]
        fields += names
        row.update(zip(names, (heading, first, last, source)))
    write(folder, "SPECIAL", fields, [row])


def main():
    shared = os.path.join(HERE, "shared")
    period_fields = ["account", "sub"] + [f"p{i}" for i in range(1, 14)]
    checking = []
    for code, company in COMPANIES.items():
        folder = os.path.join(HERE, code)
        books = build(code, company)
        write(folder, "NAMEGL", NAMEGL_FIELDS,
              [company_record(company["name"], company["address"], company["city"], company["region"],
                              company["zip"], company["dept_form"], "1")])
        write(folder, "CHART", ["account", "sub", "description", "type", "statement_code",
                                "amount1", "amount2", "amount3", "amount4", "amount5"],
              books["chart"])
        write(folder, "CHARTHST", period_fields, books["charthst"])
        write(folder, "LASTYEAR", period_fields, books["lastyear"])
        write(folder, "BUDGL", period_fields, books["budgl"])
        write(folder, "JOURHIST", ["account", "sub", "date", "journal", "description",
                                   "reference", "amount"], books["jourhist"])
        write(folder, "JOURTRAN", ["journal", "seq", "date", "reference", "description",
                                   "account", "sub", "amount"], books["jourtran"])
        write(folder, "JOURNAME", ["code", "name"],
              [dict(code=c, name=n) for c, n in JOURNALS])
        write_titles(folder)
        write_special(folder, *company["special"])
        write(folder, "DEPTNAME", ["code", "name"],
              [dict(code=c, name=n) for c, n in company["departments"]])
        write(folder, "SCHEDULE", ["number", "title", "first_account", "last_account", "detail",
                                   "account_totals", "new_page"],
              [dict(zip(["number", "title", "first_account", "last_account", "detail",
                         "account_totals", "new_page"], s)) for s in company["schedules"]])
        write(folder, "GRSSCALC", ["range1_low", "range1_high", "range2_low", "range2_high",
                                   "inventory_account", "inventory_sub", "offset_account",
                                   "offset_sub", "percentage", "journal"],
              [dict(range1_low=4300, range1_high=4300, range2_low=5110, range2_high=5110,
                    inventory_account=1300, inventory_sub=0, offset_account=5100,
                    offset_sub=0, percentage=f"-{company['cost_ratio']:.2f}", journal="IA")])
        checking.append((code, company["bank"], books["cash"]))

    code, name = PORTFOLIO
    folder = os.path.join(HERE, code)
    write(folder, "NAMEGL", NAMEGL_FIELDS,
          [company_record(name, "1200 Harbor Point Drive", "Portland", "ME", "04101", "D", "5")])
    write_titles(folder)
    write_special(folder, *COMPANIES["ELM"]["special"])

    write(shared, "PORT", ["number", "name"], [dict(number=code, name=name)])
    write(shared, "PREL", ["portfolio", "company", "share"],
          [dict(portfolio=code, company=c, share=s) for c, s in SHARES.items()])
    write(shared, "CHKACCT", ["bank_account", "balance"],
          [dict(bank_account=b, balance=money(c)) for _, b, c in checking])
    write(shared, "CHKXREF", ["company", "account", "sub", "bank_account"],
          [dict(company=c, account="1010", sub="0000", bank_account=b) for c, b, _ in checking])


if __name__ == "__main__":
    main()
