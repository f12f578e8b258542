// A whole application, with the machine skipping the status reads of the
// retrace waits and with every read taking its bus cycle: the program must
// ask the same of the machine at the same moments and end the same way.
#include <gtest/gtest.h>

#include "platform/headless/run.h"
#include "shell/program.h"
#include "tests/robustness/testing/whole_application.h"

namespace {

TEST(RetraceSkip, AWholeApplicationAsksTheSameAtTheSameMomentsOnEveryAdapter) {
  const ApplicantKeys applicant = WholeApplication();
  for (const pc::Adapter adapter :
       {pc::Adapter::Vga, pc::Adapter::Ega, pc::Adapter::Cga, pc::Adapter::Mda}) {
    const auto run = [&](bool skip) {
      return headless::Run(applicant.keys(), [] { RunProgram(); },
                           {.adapter = adapter, .skipStatusPolls = skip});
    };
    const headless::Result stepped = run(false);
    const headless::Result skipped = run(true);
    const std::string_view name = pc::AdapterName(adapter);
    ASSERT_EQ(stepped.outcome, headless::Outcome::Exited) << name;
    EXPECT_EQ(stepped.status, 1) << name;
    EXPECT_TRUE(stepped.files.contains("AB-ART.APP")) << name;

    EXPECT_EQ(skipped.outcome, stepped.outcome) << name;
    EXPECT_EQ(skipped.status, stepped.status) << name;
    EXPECT_EQ(skipped.elapsed, stepped.elapsed) << name;
    EXPECT_EQ(skipped.files, stepped.files) << name;
    EXPECT_TRUE(skipped.screen == stepped.screen) << name;
    ASSERT_EQ(skipped.trace.size(), stepped.trace.size()) << name;
    for (std::size_t i = 0; i < stepped.trace.size(); ++i) {
      ASSERT_TRUE(skipped.trace[i] == stepped.trace[i])
          << name << ": event " << i << " at " << stepped.trace[i].at << " ns, skipping at "
          << skipped.trace[i].at << " ns";
    }
  }
}

}  // namespace
