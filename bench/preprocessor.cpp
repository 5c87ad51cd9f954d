// Preprocessing a 200 KB interview page full of directives (conditions on fields and
// copy status, field values, years, prices, rebuilt images, fraction characters)
// against a stand-in federal return, against the page engine's own parse and layout
// of the result at one width, as the page view does for every page it loads. The
// preprocessor should cost at most as much as the parse and layout.

#include "bench/BenchSupport.h"
#include "interview/preprocessor/PageContext.h"

#include <string>

namespace {

constexpr size_t kPageSize = 200 * 1024;
constexpr int kWidth = 700;

void SetText(CFormCopy* copy, const char* field, const char* text)
{
    CFormManager* forms = copy->GetFormManager();
    if (CFormField* f = copy->GetField(forms->FindField(copy->GetFormId(), field, 0))) {
        f->SetText(text);
        f->SetFlag(FLD_ENTRYMARK, 1);
        copy->SetFlag(COPY_EDITMARK, 1);
        f->Changed();
    }
}

// The federal module with a return of ten W-2s, loaded once for the run.
CFormManager* Return()
{
    static CFormManager* forms = [] {
        LoadBenchModules("pages");
        CFormManager* f = theModuleManager.GetFederal()->GetFormManager();
        CFormCopy* form1040 = f->GetCopyAt(f->FindForm("USF1040"), 1);
        SetText(form1040, "TPFName", "Dana");
        SetText(form1040, "SSN", "123-45-6789");
        for (int n = 0; n < 10; ++n) {
            CFormCopy* w2 = f->CreateCopy(f->FindForm("USDW2"), 1, 0);
            SetText(w2, "EmpName", ("Employer " + std::to_string(n)).c_str());
            SetText(w2, "wages", std::to_string(20000 + 1000 * n).c_str());
            SetText(w2, "wh", std::to_string(2000 + 100 * n).c_str());
        }
        return f;
    }();
    return forms;
}

// An interview page of the program's kind, its sections repeated to 200 KB.
const std::string& ThePage()
{
    static const std::string page = [] {
        std::string html = "<html><body><IMG TEXT=\"Your <!YEAR> Federal Refund\">\n";
        for (int n = 0; html.size() < kPageSize; ++n) {
            const std::string copy = std::to_string(1 + n % 10);
            html += "<H4><I><IMG SRC=IDB_HTMLROUND.BMP> Form W-2 " + copy + " of <!YEAR></I></H4>\n";
            html += "<img src=idb_quentley align=right width=40 height=40 border=0>\n";
            html += "<p>You entered the Form W-2 from <b><!FORMFIELD FIELD=USDW2.EmpName," + copy +
                    "></b> with wages of <!FORMFIELD FIELD=USDW2.wages," + copy + "> and <!FORMFIELD FIELD=USDW2.wh," +
                    copy + "> withheld. A \xBD share is yours.</p>\n";
            html += "<!IF FIELD=USF1040.FS2><p>Your spouse's wages count as well.</p><!ELSE>"
                    "<p>Only your own wages count.</p><!ENDIF>\n";
            html += "<!IF STATUS=USERMODIFIED FIELD=USDW2.wages," + copy +
                    "><!AND><!IF MODULE=CA><p>California wages.</p><!ENDIF>\n";
            html += "<!IF STATUS=IMPORTED FORM=USDW2><p>Imported.</p><!ELSE><p>Typed in <!LASTYEAR> style; "
                    "file by April 15, <!NEXTYEAR>.</p><!ENDIF>\n";
            html += "<table border=1 width=90%><tr><td>Refund</td><td align=right><!FORMFIELD FIELD=USF1040.L73a>"
                    "</td></tr><tr><td>E-file fee</td><td align=right><!FEDEFPRICE></td></tr>"
                    "<tr><td>Bank product</td><td align=right><!FEDSTATEHSBCINVOICEPRICE></td></tr></table>\n";
            html += "<ul><li><!PRODUCT> by <!COMPANY ISHTML></li><li>Version <!VERSION TYPE=MATH></li>"
                    "<li><A HREF=\"topic:Expert Help/Glossary Term Wages\">wages</A> and "
                    "<a href=\"topic:alerts\">alerts</a></li></ul><hr>\n";
        }
        return html + "</body></html>\n";
    }();
    return page;
}

CPageContext& Context()
{
    static CPageContext context;
    CFormManager* forms = Return();
    context.Reset();
    context.SetModuleManager(&theModuleManager);
    context.SetFormManager(forms);
    context.SetFormCopy(forms->GetCopyAt(forms->FindForm("USF1040"), 1));
    return context;
}

void Preprocessor(benchmark::State& state)
{
    const std::string& page = ThePage();
    std::string out;
    for (auto _ : state) {
        Context().Preprocess(out, page.c_str());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(Preprocessor)->Unit(benchmark::kMillisecond);

void PageEngineOfTheResult(benchmark::State& state)
{
    std::string out;
    Context().Preprocess(out, ThePage().c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseAndLayOut(out, {kWidth}));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(PageEngineOfTheResult)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RunOffscreenBenchmarks(argc, argv);
    theModuleManager.UnloadAll();
    return 0;
}
