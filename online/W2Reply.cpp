#include "online/W2Reply.h"

#include "online/OfxText.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The service's error codes: a reply that holds one carries no W-2s.
constexpr std::array<std::string_view, 3> kServiceErrorCodes = {"15500", "14600", "2000"};

std::string Cut(std::string_view value, size_t length)
{
    return std::string(value.substr(0, length));
}

// A tag whose value goes to one text of the record, cut to the field's length.
struct TextField
{
    const char* tag;
    std::string W2Record::*member;
    size_t length;
};

// Stores the value in the field the tag names; false when the table has none.
bool StoreField(W2Record& record, std::span<const TextField> fields, const std::string& tag, std::string_view value)
{
    for (const TextField& field : fields)
        if (tag == field.tag) {
            record.*field.member = Cut(value, field.length);
            return true;
        }
    return false;
}

struct Sections
{
    bool employer = false, employee = false, codes = false, other = false, stateInfo = false, localInfo = false;

    // Switches a section on or off; false when the tag names none.
    bool Switch(const std::string& name, bool on)
    {
        bool* flag = name == "EMPLOYER"    ? &employer
                     : name == "EMPLOYEE"  ? &employee
                     : name == "CODES"     ? &codes
                     : name == "OTHER"     ? &other
                     : name == "STATEINFO" ? &stateInfo
                     : name == "LOCALINFO" ? &localInfo
                                           : nullptr;
        if (flag)
            *flag = on;
        return flag != nullptr;
    }
};

class W2ReplyReader
{
public:
    W2Reply Read(std::string_view text);

private:
    void Keep()
    {
        if (m_reply.records.size() < W2Reply::kMostRecords)
            m_reply.records.push_back(std::move(m_record));
    }
    void Value(const std::string& tag, const std::string& value);
    bool EmployerValue(const std::string& tag, const std::string& value);
    bool EmployeeValue(const std::string& tag, const std::string& value);
    bool AmountValue(const std::string& tag, const std::string& value);
    void GroupValue(const std::string& tag, const std::string& value);

    W2Reply m_reply;
    Sections m_in;
    bool m_open = false; // inside a W-2 block
    W2Record m_record;
    // Entries each group's first tag started in this W-2, the ignored ones included.
    std::array<size_t, 4> m_started{};
    bool m_haveMessage = false;
};

W2Reply W2ReplyReader::Read(std::string_view text)
{
    OfxElementHandlers handlers;
    handlers.start = [this](const std::string& name) {
        if (name == "TAXW2_V200") {
            if (m_open)
                Keep();
            m_record = W2Record();
            m_started = {};
            m_open = true;
        } else if (m_open) {
            m_in.Switch(name, true);
        }
    };
    handlers.value = [this](const std::string& name, const std::string& value) { Value(name, value); };
    handlers.end = [this](const std::string& name) {
        if (name == "TAXW2_V200") {
            if (m_open)
                Keep();
            m_open = false;
        } else if (m_open) {
            m_in.Switch(name, false);
        }
    };
    // A W-2 block still open at the end is cut off: it is dropped.
    m_reply.readError = WalkOfxReply(text, handlers);
    if (m_reply.serviceError)
        m_reply.records.clear();
    return std::move(m_reply);
}

void W2ReplyReader::Value(const std::string& tag, const std::string& value)
{
    if (tag == "CODE" &&
        std::find(kServiceErrorCodes.begin(), kServiceErrorCodes.end(), value) != kServiceErrorCodes.end())
        m_reply.serviceError = true;
    if (tag == "MESSAGE" && !m_haveMessage) {
        m_reply.message = value;
        m_haveMessage = true;
    }
    if (!m_open || tag == "TAXYEAR")
        return;
    // A tag both address sections know goes to the employer when both are open.
    if ((m_in.employer && EmployerValue(tag, value)) || (m_in.employee && EmployeeValue(tag, value)) ||
        AmountValue(tag, value))
        return;
    if (tag == "STATUTORY" || tag == "RETIREMENTPLAN" || tag == "THIRDPARTYSICKPAY") {
        std::string& flag = tag == "STATUTORY"        ? m_record.statutory
                            : tag == "RETIREMENTPLAN" ? m_record.retirementPlan
                                                      : m_record.sickPay;
        flag.assign(1, MakeUpper(value) == "Y" ? '1' : '0');
        return;
    }
    GroupValue(tag, value);
}

bool W2ReplyReader::EmployerValue(const std::string& tag, const std::string& value)
{
    static constexpr TextField fields[] = {
        {"FEDIDNUMBER", &W2Record::employerEin, 10}, {"NAME1", &W2Record::employerName1, 35},
        {"NAME2", &W2Record::employerName2, 35},     {"ADDR1", &W2Record::employerAddress1, 35},
        {"ADDR2", &W2Record::employerAddress2, 35},  {"CITY", &W2Record::employerCity, 22},
        {"STATE", &W2Record::employerState, 20},     {"POSTALCODE", &W2Record::employerZip, 12},
    };
    return StoreField(m_record, fields, tag, value);
}

bool W2ReplyReader::EmployeeValue(const std::string& tag, const std::string& value)
{
    if (tag == "SSN") {
        std::string digits = value;
        std::erase(digits, '-');
        m_record.employeeSsn = Cut(digits, 9);
        return true;
    }
    static constexpr TextField fields[] = {
        {"FIRSTNAME", &W2Record::employeeFirstName, 35}, {"MIDDLENAME", &W2Record::employeeMiddleName, 35},
        {"LASTNAME", &W2Record::employeeLastName, 35},   {"ADDR1", &W2Record::employeeAddress1, 35},
        {"ADDR2", &W2Record::employeeAddress2, 35},      {"CITY", &W2Record::employeeCity, 22},
        {"STATE", &W2Record::employeeState, 20},         {"POSTALCODE", &W2Record::employeeZip, 12},
    };
    return StoreField(m_record, fields, tag, value);
}

bool W2ReplyReader::AmountValue(const std::string& tag, const std::string& value)
{
    static constexpr TextField amounts[] = {
        {"WAGES", &W2Record::wages, 10},
        {"FEDTAXWH", &W2Record::federalWithheld, 10},
        {"SSWAGES", &W2Record::ssWages, 10},
        {"SSTAXWH", &W2Record::ssWithheld, 10},
        {"MEDICAREWAGES", &W2Record::medicareWages, 10},
        {"MEDICARETAXWH", &W2Record::medicareWithheld, 10},
        {"SSTIPS", &W2Record::ssTips, 10},
        {"ALLOCATEDTIPS", &W2Record::allocatedTips, 10},
        {"ADVANCEDEIC", &W2Record::advanceEic, 10},
        {"DEPCAREBENEFIT", &W2Record::dependentCare, 10},
        {"NONQUALPLAN", &W2Record::nonqualifiedPlans, 10},
    };
    return StoreField(m_record, amounts, tag, value);
}

// Each group's first tag starts an entry (at most twelve are kept); the others fill the
// current one, and are ignored before the first and after the twelfth.
void W2ReplyReader::GroupValue(const std::string& tag, const std::string& value)
{
    auto& r = m_record;
    const auto fill = [&](size_t group, auto& entries, bool starts, auto&& make, auto&& set) {
        if (starts) {
            if (++m_started[group] <= W2Record::kMaxEntries)
                entries.push_back(make());
        } else if (m_started[group] >= 1 && m_started[group] <= W2Record::kMaxEntries) {
            set(entries.back());
        }
    };
    if (m_in.codes && (tag == "CODE" || tag == "CODEAMOUNT"))
        fill(
            0, r.box12, tag == "CODE",
            [&] {
                return W2Record::Box12{Cut(value, 15), {}};
            },
            [&](W2Record::Box12& e) { e.amount = Cut(value, 10); });
    if (m_in.other && (tag == "OTHERDESC" || tag == "OTHERAMOUNT"))
        fill(
            1, r.box14, tag == "OTHERDESC",
            [&] {
                return W2Record::Box14{Cut(value, 25), {}};
            },
            [&](W2Record::Box14& e) { e.amount = Cut(value, 10); });
    if (m_in.stateInfo && (tag == "STATECODE" || tag == "EMPLOYERSTID" || tag == "STATEWAGES" || tag == "STATETAXWH"))
        fill(
            2, r.states, tag == "STATECODE",
            [&] {
                return W2Record::State{Cut(value, 15), {}, {}, {}};
            },
            [&](W2Record::State& e) {
                if (tag == "EMPLOYERSTID")
                    e.employerId = Cut(value, 32);
                else if (tag == "STATEWAGES")
                    e.wages = Cut(value, 10);
                else
                    e.taxWithheld = Cut(value, 10);
            });
    if (m_in.localInfo && (tag == "LOCALITY" || tag == "LOCALWAGES" || tag == "LOCALTAXWH"))
        fill(
            3, r.locals, tag == "LOCALITY",
            [&] {
                return W2Record::Local{Cut(value, 15), {}, {}};
            },
            [&](W2Record::Local& e) {
                if (tag == "LOCALWAGES")
                    e.wages = Cut(value, 10);
                else
                    e.taxWithheld = Cut(value, 10);
            });
}

} // namespace

W2Reply ReadW2Reply(std::string_view reply)
{
    return W2ReplyReader().Read(reply);
}

int CopiesNeeded(const W2Record& record)
{
    const size_t most =
        std::max({record.box12.size(), record.box14.size(), record.states.size(), record.locals.size()});
    return std::max(1, static_cast<int>((most + 3) / 4));
}
