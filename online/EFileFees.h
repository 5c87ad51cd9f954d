#pragma once
// What electronic filing costs, as the e-file pages quote it: the federal and the
// state fee (fixed texts chosen from the product on the e-file worksheet), whether any
// fee is due and whether it is taken from the refund, and the state planner's summary
// table one page directive inserts.

#include "platform/system/Constants.h"

#include <string>
#include <string_view>

class CModuleManager;

// "$7.95"; with onlyWhenFiled "$0.00" unless the federal return is to be e-filed.
std::string GetFederalEFileFee(CModuleManager* modules, BOOL onlyWhenFiled);
// "$7.95"; with onlyWhenFiled "$0.00" unless a state return is to be e-filed, and
// "$15.90" for the two Minnesota returns.
std::string GetStateEFileFee(CModuleManager* modules, BOOL onlyWhenFiled);
BOOL HasEFileFee(CModuleManager* modules);
// The fee is taken from a refund of more than $75.00 when the user chose not to pay it
// by card.
BOOL IsFeeFromRefund(CModuleManager* modules);
// No e-file payment is recorded in this system: nothing is paid.
BOOL HasPaidEFile(CModuleManager* modules);
// The planner's table: the state named on the supplementary worksheet with its refund
// or amount owed, and the planner's actions.
std::string FormatStateRefundOwed(CModuleManager* modules);
