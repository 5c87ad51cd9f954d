// Binding a layout's records to the fields of a copy of the stand-in Form 1040.

#include "forms/LayoutBinding.h"
#include "tests/forms/FormsTesting.h"
#include "tests/tools/LayoutTesting.h"

using LayoutBindingTest = FormsTest;

TEST_F(LayoutBindingTest, RecordsBindTheFieldOfTheirNameAndOccurrence)
{
    const FormLayout layout = ReadFormLayout(CompileTestLayout(R"(form USF1040 height=2000 width=9400
text at=0,0 size=100,100 "Not a field"
entry DepName occ=1 at=0,100 size=100,100
entry DepName occ=2 at=0,200 size=100,100
choice DepRel offset=0 at=0,300 size=100,100
choice DepRel offset=1 at=0,400 size=100,100
radio FS2 at=0,500 size=100,100
check TPBlind at=0,600 size=100,100
hidden Modified
entry exit at=0,0 size=300,300
entry NoSuchField at=0,700 size=100,100
choice NoSuchChoice at=0,800 size=100,100
)"));
    CFormCopy* copy = Copy("USF1040");
    const LayoutBinding binding = BindLayoutFields(layout, copy, FormId("USF1040"), Forms());
    ASSERT_EQ(binding.fields.size(), layout.items.size());

    EXPECT_EQ(binding.FieldOf(0), nullptr); // the header
    EXPECT_EQ(binding.FieldOf(1), nullptr);
    EXPECT_EQ(binding.FieldOf(2), Field(copy, "DepName", 1));
    EXPECT_EQ(binding.FieldOf(3), Field(copy, "DepName", 2));
    EXPECT_NE(binding.FieldOf(2), binding.FieldOf(3));
    EXPECT_EQ(binding.FieldOf(4), Field(copy, "DepRel", 1));
    EXPECT_EQ(binding.FieldOf(5), Field(copy, "DepRel", 2)); // the offset moves to the next row
    EXPECT_EQ(binding.FieldOf(6), Field(copy, "FS2"));
    EXPECT_EQ(binding.FieldOf(7), Field(copy, "TPBlind"));
    EXPECT_EQ(binding.FieldOf(8), Field(copy, "Modified"));
    EXPECT_EQ(binding.FieldOf(9), nullptr); // the back button's place is no field
    // Unknown names bind nothing (never the copy's first field), offset or not.
    EXPECT_EQ(binding.FieldOf(10), nullptr);
    EXPECT_EQ(binding.FieldOf(11), nullptr);
    EXPECT_EQ(binding.unknownNames, 2);
    EXPECT_EQ(binding.FieldOf(99), nullptr);
}

TEST_F(LayoutBindingTest, NoCopyBindsNothing)
{
    const FormLayout layout =
        ReadFormLayout(CompileTestLayout("form USF1040 height=2000 width=9400\nentry SSN at=0,0 size=1,1\n"));
    const LayoutBinding binding = BindLayoutFields(layout, nullptr, FormId("USF1040"), Forms());
    EXPECT_EQ(binding.FieldOf(1), nullptr);
}
