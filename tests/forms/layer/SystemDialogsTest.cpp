#include <gtest/gtest.h>

#include "Application.h"
#include "FormDriver.h"
#include "SampleForm.h"
#include "SystemDialogs.h"

namespace brisvane::testing {
namespace {

TEST(SystemDialogs, ARealMessageBoxIsOwnedByItsFormAndAnswered) {
  SampleForm form;
  form.Show();
  AnsweredBox answer;
  int result = 0;
  {
    ScriptThread script([&] { answer = AnswerMessageBox("A caption"); });
    result = forms::ShowMessageBox(form.Handle(), "Some text.", "A caption", forms::kMessageBoxIconInformation);
  }
  form.Hide();
  EXPECT_TRUE(answer.found);
  EXPECT_EQ(answer.text, "Some text.");
  EXPECT_EQ(answer.owner, static_cast<HWND>(form.Handle()));
  EXPECT_EQ(result, IDOK);
}

TEST(SystemDialogs, AMessageBoxWithoutCaptionShowsTheApplicationTitle) {
  forms::App().SetTitle("Sample title");
  AnsweredBox answer;
  {
    ScriptThread script([&] { answer = AnswerMessageBox("Sample title"); });
    forms::ShowMessageBox(nullptr, "Titled by the application.", "", forms::kMessageBoxOk);
  }
  EXPECT_TRUE(answer.found);
  EXPECT_EQ(answer.text, "Titled by the application.");
}

// Answers the boxes as a player would, and remembers what each was asked.
class AnsweringDialogs : public forms::SystemDialogs {
 public:
  bool RunFileDialog(forms::FileDialogKind kind, forms::WindowHandle owner, const std::string& title,
                     std::string& fileName) override {
    asked.push_back({kind, owner, title, fileName});
    if (!confirm) return false;
    fileName = chosenName;
    return true;
  }
  bool RunFontDialog(forms::WindowHandle, forms::FontSpec& font) override {
    fontsOffered.push_back(font);
    if (!confirm) return false;
    font = chosenFont;
    return true;
  }
  int RunMessageBox(forms::WindowHandle, const std::string&, const std::string&, unsigned) override { return IDOK; }

  struct FileQuestion {
    forms::FileDialogKind kind;
    forms::WindowHandle owner;
    std::string title;
    std::string proposed;
  };
  std::vector<FileQuestion> asked;
  std::vector<forms::FontSpec> fontsOffered;
  bool confirm = true;
  std::string chosenName;
  forms::FontSpec chosenFont;
};

class SeamTest : public ::testing::Test {
 protected:
  void SetUp() override { forms::UseDialogs(&answers); }
  void TearDown() override { forms::UseDialogs(nullptr); }
  AnsweringDialogs answers;
};

TEST_F(SeamTest, AFileDialogProposesItsNameAndKeepsTheChosenOne) {
  forms::FileDialog dialog("OpenDialog", forms::FileDialogKind::Open);
  dialog.SetTitle("Open");
  dialog.SetFileName("C:\\games\\CODES\\CODE");
  answers.chosenName = "C:\\games\\CODES\\chosen.txt";
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.FileName(), "C:\\games\\CODES\\chosen.txt");
  answers.confirm = false;
  EXPECT_FALSE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.FileName(), "C:\\games\\CODES\\chosen.txt") << "a cancel keeps the name";
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].title, "Open");
  EXPECT_EQ(answers.asked[0].proposed, "C:\\games\\CODES\\CODE");
  EXPECT_EQ(answers.asked[1].proposed, "C:\\games\\CODES\\chosen.txt");
}

TEST_F(SeamTest, AFontDialogStartsWithItsOwnFontThenTheLastChosen) {
  forms::FontDialog dialog("FontDialog");
  answers.chosenFont.face = L"Courier New";
  answers.chosenFont.height = -15;
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_TRUE(dialog.Execute(nullptr));
  ASSERT_EQ(answers.fontsOffered.size(), 2u);
  EXPECT_EQ(answers.fontsOffered[0].face, L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF");
  EXPECT_EQ(answers.fontsOffered[0].height, -12);
  EXPECT_EQ(answers.fontsOffered[0].color, forms::kWindowTextColor);
  EXPECT_EQ(answers.fontsOffered[1].face, L"Courier New");
  EXPECT_EQ(dialog.Font().height, -15);
}

}  // namespace
}  // namespace brisvane::testing
