/*
 * Tests the headless host's script format and its environment settings. parse_script turns lines
 * of tick, command and arguments into events ordered by tick, and reports malformed lines with
 * their line number. options_from_environment reads a tick budget, capture ticks, a script file
 * and a picture folder from DRUNE_ variables, and adds capture events and folders to match. Errors
 * in any of these throw ScriptError.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pc/host/headless.h"
#include "pc/host/script.h"

TEST(Script, EventsAreReadAndOrderedByTick) {
    auto events = pc::parse_script(
        "# a walk\n"
        "10 key down W   # forward\n"
        "5 pointer -3 4\n"
        "5 button right down\n"
        "12 joystick 1 127\n"
        "12 joybutton 2 up\n"
        "20 capture shot.png\n"
        "30 quit\n");
    // The comment line and the comment after W add no events, and events of the same tick keep the
    // order of the file.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].kind, pc::ScriptEvent::Pointer);
    EXPECT_EQ(events[0].a, -3);
    EXPECT_EQ(events[1].kind, pc::ScriptEvent::Button);
    // "right" is button 1.
    EXPECT_EQ(events[1].a, 1);
    EXPECT_TRUE(events[1].down);
    EXPECT_EQ(events[2].kind, pc::ScriptEvent::Key);
    EXPECT_EQ(events[2].key.code, 0x11);
    EXPECT_EQ(events[3].b, 127);
    EXPECT_EQ(events[4].a, 2);
    EXPECT_FALSE(events[4].down);
    EXPECT_EQ(events[5].file, "shot.png");
    EXPECT_EQ(events[6].tick, 30u);
}

TEST(Script, MalformedLinesNameTheirLine) {
    const char* bad[] = {
        "x key down W",  "-1 quit",          "5",
        "5 key press W", "5 key down Hyper", "5 pointer 1",
        "5 button up left", "5 joystick 1 70000", "5 joybutton 4 down",
        "5 dance",       "5 quit now",
    };
    for (const char* line : bad) {
        try {
            pc::parse_script(std::string("1 quit\n") + line + "\n");
            ADD_FAILURE() << line;
        } catch (const pc::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

namespace {

// Unsets the variables when the test ends, also after a failed assertion, so the next test starts
// without them.
struct EnvironmentGuard {
    ~EnvironmentGuard() {
        unsetenv("DRUNE_TICKS");
        unsetenv("DRUNE_CAPTURE");
        unsetenv("DRUNE_SCRIPT");
        unsetenv("DRUNE_CAPTURE_DIR");
    }
};

}  // namespace

TEST(HeadlessEnvironment, TickCountsAreWholeNumbersThatCannotOverflowTheClock) {
    EnvironmentGuard guard;
    setenv("DRUNE_TICKS", "2000", 1);
    EXPECT_EQ(pc::HeadlessHost::options_from_environment().tick_budget, 2000u);
    // The count must be a whole positive number with no spaces or extra characters; 1000000000001
    // is refused although it fits in 64 bits, and an empty value counts as unset.
    for (const char* bad : {"0", "-5", " 5", "5x", "", "99999999999999999999", "1000000000001"}) {
        setenv("DRUNE_TICKS", bad, 1);
        if (*bad == 0) {
            EXPECT_EQ(pc::HeadlessHost::options_from_environment().tick_budget, 0u);  // unset
            continue;
        }
        EXPECT_THROW(pc::HeadlessHost::options_from_environment(), pc::ScriptError) << bad;
    }
    unsetenv("DRUNE_TICKS");

    // DRUNE_CAPTURE lists ticks to capture; the events come out ordered by tick, and with no
    // folder set each picture is named ./capture-<tick>.png.
    setenv("DRUNE_CAPTURE", "50,10", 1);
    auto events = pc::HeadlessHost::options_from_environment().events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].tick, 10u);
    EXPECT_EQ(events[1].file, "./capture-50.png");
    // An empty item, a word, 2^64 + 1 and a negative tick are all refused.
    for (const char* bad : {",10", "x", "18446744073709551617", "-1"}) {
        setenv("DRUNE_CAPTURE", bad, 1);
        EXPECT_THROW(pc::HeadlessHost::options_from_environment(), pc::ScriptError) << bad;
    }
}

TEST(HeadlessEnvironment, AScriptsPicturesGoWhereTheCapturesGo) {
    EnvironmentGuard guard;
    const std::string script = DRUNE_TEST_OUTPUT_DIR "/capture-dir-script.txt";
    const std::string pictures = DRUNE_TEST_OUTPUT_DIR "/pictures", elsewhere = DRUNE_TEST_OUTPUT_DIR "/elsewhere";
    {
        std::ofstream out(script);
        out << "5 capture shot.png\n6 capture " << elsewhere << "/kept.png\n";
    }
    setenv("DRUNE_SCRIPT", script.c_str(), 1);
    setenv("DRUNE_CAPTURE", "7", 1);
    setenv("DRUNE_CAPTURE_DIR", pictures.c_str(), 1);
    // Relative names from the script and the automatic captures go into DRUNE_CAPTURE_DIR, an
    // absolute name is kept as written, and the events come in tick order 5, 6, 7.
    auto events = pc::HeadlessHost::options_from_environment().events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].file, pictures + "/shot.png");
    EXPECT_EQ(events[1].file, elsewhere + "/kept.png");
    EXPECT_EQ(events[2].file, pictures + "/capture-7.png");
    unsetenv("DRUNE_CAPTURE_DIR");
    // With the folder unset, a relative name goes into the current directory.
    EXPECT_EQ(pc::HeadlessHost::options_from_environment().events[0].file, "./shot.png");
}

// A picture folder that is not there yet is made, parents and all; one that
// cannot be made ends the run before it starts, naming the folder and why,
// instead of losing every picture one by one.
TEST(HeadlessEnvironment, ThePicturesFolderIsMadeOrRefusedOnce) {
    // The script names a picture inside a subfolder, so an accepted folder must also get that
    // subfolder.
    EnvironmentGuard guard;
    namespace fs = std::filesystem;
    const fs::path top = fs::path(DRUNE_TEST_OUTPUT_DIR) / "capture-folders";
    fs::remove_all(top);
    fs::create_directories(top);
    std::ofstream(top / "a-file") << "in the way";
    const std::string script = (top / "script.txt").string();
    std::ofstream(script) << "5 capture deeper/shot.png\n";
    setenv("DRUNE_SCRIPT", script.c_str(), 1);
    setenv("DRUNE_CAPTURE", "7", 1);

    struct Case {
        fs::path folder;
        bool made;
    } cases[] = {
        {top / "new" / "nested", true},
        {top / "a-file", false},
        {top / "a-file" / "below", false},
    };
    for (const Case& c : cases) {
        setenv("DRUNE_CAPTURE_DIR", c.folder.c_str(), 1);
        if (c.made) {
            EXPECT_NO_THROW(pc::HeadlessHost::options_from_environment()) << c.folder;
            EXPECT_TRUE(fs::is_directory(c.folder / "deeper")) << c.folder;
            continue;
        }
        try {
            (void)pc::HeadlessHost::options_from_environment();
            ADD_FAILURE() << c.folder << " was taken";
        } catch (const pc::ScriptError& e) {
            // The error message must contain the refused folder's path.
            EXPECT_NE(std::string(e.what()).find(c.folder.string()), std::string::npos) << e.what();
        }
    }
    // Refusing the folder left the file that was in the way as it was.
    EXPECT_TRUE(fs::is_regular_file(top / "a-file"));
}
