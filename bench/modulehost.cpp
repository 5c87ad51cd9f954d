// Opening and saving a large return through the module host, against the return-data
// layer alone on the same entries. The return: the federal module with 200 W-2s and
// every other form with as many copies as it allows up to 50 (W-2c, businesses and
// their Forms 4562, 50 assets with their listed-property worksheets, Schedules A and
// B). HostOpenAndSave reads the file, hands every copy to the module, takes every copy
// back and writes the file; ContainerOpenAndSave reads and writes the same file without
// the modules. The module host is meant to add at most 30 % to the container's time (the
// program ends with the ratio, by processor time, with the allocator set as the
// program sets it).

#include "bench/BenchSupport.h"
#include "core/ChildForms.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Paths
{
    std::string host;      // the return the module host opens and saves
    std::string container; // a copy the container alone opens and saves
};

void SetText(CFormCopy* copy, const char* field, const std::string& text)
{
    CFormManager* forms = copy->GetFormManager();
    if (CFormField* f = copy->GetField(forms->FindField(copy->GetFormId(), field, 0))) {
        f->SetText(text.c_str());
        f->SetFlag(FLD_ENTRYMARK, 1);
    }
}

CFormCopy* Copy(CFormManager* forms, const char* form)
{
    CFormCopy* copy = forms->CreateCopy(forms->FindForm(form), 1, 0);
    if (!copy)
        std::fprintf(stderr, "The federal module refused a copy of %s\n", form);
    return copy;
}

// The return, built once: the modules are loaded for the whole run.
const Paths& LargeReturn()
{
    static const Paths paths = [] {
        LoadBenchModules("host");
        const std::filesystem::path folder = Places::Data();
        CFormManager* f = theModuleManager.GetFederal()->GetFormManager();
        CFormCopy* form1040 = f->GetCopyAt(f->FindForm("USF1040"), 1);
        SetText(form1040, "TPFName", "Dana");
        SetText(form1040, "TPLName", "Reyes");
        SetText(form1040, "SSN", "123-45-6789");
        std::vector<CFormCopy*> w2s;
        for (int i = 1; i <= 200; ++i) {
            CFormCopy* w2 = Copy(f, "USDW2");
            SetText(w2, "EmpName", "Employer " + std::to_string(i));
            SetText(w2, "EIN", "12-34567" + std::to_string(10 + i % 90));
            SetText(w2, "wages", std::to_string(1000 + 37 * i) + ".00");
            SetText(w2, "wh", std::to_string(100 + 3 * i) + ".00");
            SetText(w2, "St1", "CA");
            w2s.push_back(w2);
        }
        for (int i = 0; i < 50; ++i)
            if (CFormCopy* correction = CreateChildForm(f, w2s[i], 1, f->FindForm("USDW2C")))
                SetText(correction, "CorrWages", "1,500.00");
        std::vector<CFormCopy*> depreciationForms;
        for (int i = 1; i <= 50; ++i) {
            CFormCopy* business = f->CreateCopy(f->FindForm("USSCHC"), 1, 0);
            if (!business)
                break;
            SetText(business, "BUSNAME", "Business " + std::to_string(i));
            SetText(business, "L1", "25,000.00");
            if (CFormCopy* f4562 = CreateChildForm(f, business, 1, f->FindForm("USF4562")))
                depreciationForms.push_back(f4562);
        }
        for (int i = 0; i < 50 && !depreciationForms.empty(); ++i) {
            CFormCopy* asset =
                CreateChildForm(f, depreciationForms[i % depreciationForms.size()], 1, f->FindForm("USWDEPR"));
            if (!asset)
                break;
            SetText(asset, "ASSETNAME", "Asset " + std::to_string(i));
            SetText(asset, "DPIS", "3/1/2007");
            SetText(asset, "BASIS", "5,000.00");
            if (CFormCopy* listed = CreateChildForm(f, asset, 1, f->FindForm("USWLISTED"))) {
                SetText(listed, "TOTALMILES", "10000");
                SetText(listed, "BUSMILES", "6000");
            }
        }
        SetText(Copy(f, "USSchA"), "CASHCON", "700.00");
        SetText(Copy(f, "USSchB"), "L4", "35.00");
        form1040->Calculate();

        Paths made;
        made.host = (folder / "Large.bx7").string();
        made.container = (folder / "Large-container.bx7").string();
        if (!theModuleManager.SaveToReturn() || theReturnFile.Save(&made.host) != 1 ||
            !CopyFile(made.host, made.container, true)) {
            std::fprintf(stderr, "The return could not be saved: %s\n", theReturnFile.GetLastError().c_str());
            std::exit(1);
        }
        return made;
    }();
    return paths;
}

void HostOpenAndSave(benchmark::State& state)
{
    const Paths& paths = LargeReturn();
    for (auto _ : state) {
        if (theReturnFile.Open(paths.host) != 1) {
            state.SkipWithError("the return did not open");
            break;
        }
        theReturnFile.Close(0);
        if (!theModuleManager.LoadFromReturn() || !theModuleManager.SaveToReturn() ||
            theReturnFile.Save(nullptr) != 1) {
            state.SkipWithError("the return did not load or save");
            break;
        }
    }
    state.counters["entries"] = theReturnFile.GetEntryCount();
}
BENCHMARK(HostOpenAndSave)->Unit(benchmark::kMillisecond);

void ContainerOpenAndSave(benchmark::State& state)
{
    const Paths& paths = LargeReturn();
    CReturnDataFile file;
    for (auto _ : state) {
        if (file.Open(paths.container) != 1) {
            state.SkipWithError("the return did not open");
            break;
        }
        file.Close(0);
        if (file.Save(nullptr) != 1) {
            state.SkipWithError("the return did not save");
            break;
        }
    }
    state.counters["entries"] = file.GetEntryCount();
}
BENCHMARK(ContainerOpenAndSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    SetUpAllocator(); // as the program has it
    RatioReporter reporter("HostOpenAndSave", "ContainerOpenAndSave", "module host / container alone", 1.3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    return 0;
}
