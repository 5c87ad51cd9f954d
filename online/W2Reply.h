#pragma once
// The reply of a W-2 download: every W-2 the payroll service sent (one TAXW2_V200
// block each), or the service's own error. Values are cut to the lengths the form's
// fields hold; amounts stay text until they are written.

#include <string>
#include <string_view>
#include <vector>

struct W2Record
{
    // Each repeating group keeps at most this many entries.
    static constexpr size_t kMaxEntries = 12;

    struct Box12
    {
        std::string code, amount;
    };
    struct Box14
    {
        std::string description, amount;
    };
    struct State
    {
        std::string code, employerId, wages, taxWithheld;
    };
    struct Local
    {
        std::string locality, wages, taxWithheld;
    };

    std::string employerEin, employerName1, employerName2, employerAddress1, employerAddress2, employerCity,
        employerState, employerZip;
    std::string employeeSsn, employeeFirstName, employeeMiddleName, employeeLastName, employeeAddress1,
        employeeAddress2, employeeCity, employeeState, employeeZip;
    std::string wages, federalWithheld, ssWages, ssWithheld, medicareWages, medicareWithheld, ssTips, allocatedTips,
        advanceEic, dependentCare, nonqualifiedPlans;
    std::vector<Box12> box12;
    std::vector<Box14> box14;
    std::string statutory = "0", retirementPlan = "0", sickPay = "0";
    std::vector<State> states;
    std::vector<Local> locals;
};

struct W2Reply
{
    // A reply is kept to this many W-2s, many more than a return can hold (the import
    // then refuses them for the copy limit), so that a reply of megabytes of empty W-2
    // blocks cannot fill the memory.
    static constexpr size_t kMostRecords = 1000;

    std::vector<W2Record> records;
    // The reply carried one of the service's error codes; message is the service's text.
    bool serviceError = false;
    std::string message;
    // The reply was cut short or malformed; the W-2s completed before that are kept.
    std::string readError;
};

// Reads a whole reply (OFX 2 XML, the same inside a SOAP envelope, or OFX 1.x).
W2Reply ReadW2Reply(std::string_view reply);

// The number of W-2 copies the record needs: each copy holds four entries of each group.
int CopiesNeeded(const W2Record& record);
