/*
 * Checks how a QxPreferenceOwner keeps its to-use, to-save and to-edit copies of the preferences
 * and the settings file behind them. Values go in through SetPreference, or through StartEditing,
 * a change to the edit copy and then Use, Save or Revert. Several tests put an owner in a block of
 * its own and open another with the same signature, since what the first leaves in the file is
 * what the next starts with.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Path.h>

#include "FrameworkTest.h"
#include "QxAlertHook.h"
#include "QxPreferenceOwner.h"

namespace {

class PreferenceOwnerTest : public FrameworkTest
{
};

// Records what changed.
class RecordingOwner : public QxPreferenceOwner
{
public:
    using QxPreferenceOwner::QxPreferenceOwner;
    // Names are kept as strings in the order of the calls, repeats included, so a test can tell
    // one report per value from one per name.
    void PreferenceChanged(const char* name) override { changed.push_back(name); }
    std::vector<std::string> changed;
};

// Gives -1 when the name is missing, so no test here stores -1 as a real value.
int32 value_of(QxPreferenceOwner& owner, const char* name)
{
    return owner.PreferencesToUse()->GetInt32(name, -1);
}

// SetPreference takes whole messages, so the single value is wrapped in one first.
void set_value(QxPreferenceOwner& owner, const char* name, int32 value, bool alsoSave)
{
    BMessage values;
    values.AddInt32(name, value);
    owner.SetPreference(&values, alsoSave);
}

} // namespace

// The name is what follows the first slash, or the whole signature when it has none. Later slashes
// become underscores: from "application/a/../../b" the part "a/../../b" turns into "a_.._.._b",
// one plain file name. An empty name and ".." are refused.
TEST_F(PreferenceOwnerTest, SettingsFileIsNamedByTheSignatureAfterItsFirstSlash)
{
    struct Case
    {
        const char* signature;
        const char* leaf; // null: no settings file
    };
    const Case cases[] = {
        {"application/x-PLEK-tovotransformation", "x-PLEK-tovotransformation"},
        {"x-plek-tovo-scalene", "x-plek-tovo-scalene"},
        {"application/x-vnd.norvik-Qx", "x-vnd.norvik-Qx"},
        // Later slashes never reach another folder.
        {"application/a/../../b", "a_.._.._b"},
        {"application/", nullptr},
        {"application/..", nullptr},
        {"", nullptr},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.signature);
        BPath path;
        status_t status = QxPreferenceOwner::GetSettingsPath(item.signature, &path);
        if (!item.leaf) {
            EXPECT_NE(status, B_OK);
            continue;
        }
        ASSERT_EQ(status, B_OK);
        EXPECT_EQ(std::string(path.Path()), SettingsFile(item.leaf));
    }
}

// Four owners in turn share one file. The value goes from 1 (saved) to 2 (used only), is 1 again
// in the next owner, then 3 (saved), and still 3 in the last.
TEST_F(PreferenceOwnerTest, UseLastsUntilTheEndButSaveOutlivesTheOwner)
{
    const char* signature = "application/x-test-use-save";
    {
        QxPreferenceOwner owner(signature);
        EXPECT_TRUE(owner.PreferencesToUse()->IsEmpty());
        set_value(owner, "value", 1, true);
    }
    ASSERT_TRUE(Exists(SettingsFile("x-test-use-save")));
    {
        QxPreferenceOwner owner(signature);
        EXPECT_EQ(value_of(owner, "value"), 1);
        owner.StartEditing();
        owner.PreferencesToEdit()->ReplaceInt32("value", 2);
        // Use copies the edits to the to-use copy alone. The to-save copy stays at 1, and that is
        // what the next owner finds.
        owner.Use();
        EXPECT_EQ(value_of(owner, "value"), 2);
        EXPECT_EQ(owner.PreferencesToSave()->GetInt32("value", -1), 1);
    }
    {
        QxPreferenceOwner owner(signature);
        EXPECT_EQ(value_of(owner, "value"), 1);
        owner.StartEditing();
        owner.PreferencesToEdit()->ReplaceInt32("value", 3);
        owner.Save();
        // Written at once, not only at the end.
        BMessage file = Unflattened(ReadBytes(SettingsFile("x-test-use-save")));
        EXPECT_EQ(file.what, uint32(QX_PREFERENCES_WHAT));
        EXPECT_EQ(file.GetInt32("value", -1), 3);
    }
    QxPreferenceOwner owner(signature);
    EXPECT_EQ(value_of(owner, "value"), 3);
}

TEST_F(PreferenceOwnerTest, RevertThrowsTheEditedValuesAway)
{
    QxPreferenceOwner owner("application/x-test-revert");
    set_value(owner, "value", 1, true);
    owner.StartEditing();
    owner.PreferencesToEdit()->ReplaceInt32("value", 5);
    // The edit copy goes back from 5 to 1, so the Use that follows has nothing of the edit left to
    // apply.
    owner.Revert();
    EXPECT_EQ(owner.PreferencesToEdit()->GetInt32("value", -1), 1);
    owner.Use();
    EXPECT_EQ(value_of(owner, "value"), 1);
}

// A settings file that cannot be read gives the defaults; it is moved aside
// as NAME.unreadable (then NAME.unreadable.2 and on, never over an earlier
// one) and the user is told once, in an alert that says where it went.
TEST_F(PreferenceOwnerTest, UnreadableSettingsFilesAreSetAsideAndReported)
{
    BMessage good(QX_PREFERENCES_WHAT);
    good.AddInt32("value", 7);
    good.AddString("text", "a longer string so that half of the file is cut off");
    std::string flattened = Flattened(good);
    // A well-formed message whose what code is not QX_PREFERENCES_WHAT: it can be unflattened, yet
    // must count as unreadable.
    BMessage otherKind('Othr');
    otherKind.AddInt32("value", 7);

    std::vector<std::string> alerts;
    // Title, text and first button go into one string, so a single comparison covers the alert.
    // The lambda refers to the local list, which is why the hook is taken out at the end.
    qx_set_alert_hook([&](const std::string& title, const std::string& text,
                          const std::vector<std::string>& buttons, qx_alert_kind) {
        alerts.push_back(title + "|" + text + "|" + buttons.at(0));
        return 0;
    });
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* keptAs;
    };
    // The order of the rows matters. They share one settings file and the files kept aside stay,
    // so each row finds the earlier names taken: the third sees .unreadable and .unreadable.2 and
    // gets .unreadable.3.
    const Case cases[] = {
        {"garbage", "this is not a flattened message at all", ".unreadable"},
        {"truncated", flattened.substr(0, flattened.size() / 2), ".unreadable.2"},
        {"one byte short", flattened.substr(0, flattened.size() - 1), ".unreadable.3"},
        {"empty", "", ".unreadable.4"},
        {"a message of another kind", Flattened(otherKind), ".unreadable.5"},
    };
    const std::string file = SettingsFile("x-test-corrupt");
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        alerts.clear();
        WriteBytes(file, item.bytes);
        {
            QxPreferenceOwner owner("application/x-test-corrupt");
            EXPECT_TRUE(owner.PreferencesToUse()->IsEmpty());
            EXPECT_TRUE(owner.PreferencesToSave()->IsEmpty());
            EXPECT_EQ(value_of(owner, "value"), -1);
        }
        EXPECT_FALSE(Exists(file));
        const std::string kept = file + item.keptAs;
        EXPECT_EQ(ReadBytes(kept), item.bytes);
        ASSERT_EQ(alerts.size(), 1u);
        // The alert gives the settings file with its full path but the kept one by its last part
        // only, for example x-test-corrupt.unreadable.2.
        EXPECT_EQ(alerts[0], "Qx error|The settings file " + file +
                                 " could not be read, so the settings were reset to their "
                                 "defaults.\n\nThe unreadable file was kept beside it as " +
                                 kept.substr(kept.rfind('/') + 1) + ".\n|OK");
        {
            // After the reset the settings work as usual: 9 is written under the old name and read
            // by another owner, with no second alert.
            QxPreferenceOwner owner("application/x-test-corrupt");
            set_value(owner, "value", 9, true);
        }
        QxPreferenceOwner owner("application/x-test-corrupt");
        EXPECT_EQ(value_of(owner, "value"), 9);
        EXPECT_EQ(alerts.size(), 1u) << "told once";
        std::remove(file.c_str());
    }

    // A file that cannot even be opened is set aside the same way.
    WriteBytes(file, flattened);
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    alerts.clear();
    // A superuser can read the file in spite of mode 0. The checks then have nothing to show and
    // are skipped.
    if (access(file.c_str(), R_OK) != 0) {
        { QxPreferenceOwner owner("application/x-test-corrupt"); }
        EXPECT_FALSE(Exists(file));
        EXPECT_TRUE(Exists(file + ".unreadable.6"));
        EXPECT_EQ(alerts.size(), 1u);
    }
    qx_set_alert_hook(nullptr);
}

TEST_F(PreferenceOwnerTest, DestructionWritesWhatChangedAndOnlyThen)
{
    const std::string file = SettingsFile("x-test-frames");
    {
        QxPreferenceOwner owner("application/x-test-frames");
    }
    // Nothing to keep: no empty file is made.
    EXPECT_FALSE(Exists(file));
    {
        QxPreferenceOwner owner("application/x-test-frames");
        owner.StorePreferenceFrame("DocumentWindow", BRect(10, 20, 300, 400));
        // This frame takes the place of the first. The count of 1 at the end proves that it was
        // not added beside it.
        owner.StorePreferenceFrame("DocumentWindow", BRect(11, 21, 301, 401));
        // Only the to-save copy holds window frames.
        EXPECT_FALSE(owner.PreferencesToUse()->HasRect("DocumentWindow"));
    }
    QxPreferenceOwner owner("application/x-test-frames");
    BRect frame;
    ASSERT_EQ(owner.PreferencesToUse()->FindRect("DocumentWindow", &frame), B_OK);
    EXPECT_EQ(frame, BRect(11, 21, 301, 401));
    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(owner.PreferencesToUse()->GetInfo("DocumentWindow", &type, &count), B_OK);
    EXPECT_EQ(count, 1);
}

// An owner made from an entry_ref has no signature and so no place to write to. The folder is
// looked at after the block, so the destructor is covered as well; a folder that is absent or
// empty passes.
TEST_F(PreferenceOwnerTest, OwnersWithoutSignatureHaveNoFile)
{
    entry_ref ref;
    {
        QxPreferenceOwner owner(&ref);
        set_value(owner, "value", 1, true);
        EXPECT_NE(owner.WritePreferences(), B_OK);
        EXPECT_EQ(owner.Signature(), nullptr);
    }
    EXPECT_TRUE(!Exists(m_root + "/config/tovo") ||
                std::filesystem::is_empty(m_root + "/config/tovo"));
}

TEST_F(PreferenceOwnerTest, SetPreferenceReplacesWholeFieldsOfAnyType)
{
    entry_ref ref;
    QxPreferenceOwner owner(&ref);
    BMessage first;
    first.AddInt32("number", 1);
    first.AddInt32("number", 2);
    first.AddString("text", "old");
    owner.SetPreference(&first, true);

    BMessage nested('Para');
    nested.AddFloat("depth", 0.5f);
    BMessage second;
    second.AddInt32("number", 3);
    second.AddMessage("set", &nested);
    second.AddRect("frame", BRect(1, 2, 3, 4));
    // With false only the to-use copy takes the new fields. There "number" goes from the two
    // values 1 and 2 to the single 3, while "text", which the second message lacks, stays.
    owner.SetPreference(&second, false);

    BMessage* use = owner.PreferencesToUse();
    int32 count = 0;
    type_code type = 0;
    ASSERT_EQ(use->GetInfo("number", &type, &count), B_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(use->GetInt32("number", -1), 3);
    EXPECT_STREQ(use->GetString("text", ""), "old");
    BMessage found;
    ASSERT_EQ(use->FindMessage("set", &found), B_OK);
    EXPECT_EQ(found.what, uint32('Para'));
    EXPECT_EQ(found.GetFloat("depth", 0), 0.5f);

    BMessage* save = owner.PreferencesToSave();
    ASSERT_EQ(save->GetInfo("number", &type, &count), B_OK);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(save->HasMessage("set"));

    // An owner's own copy may be handed back to it.
    owner.SetPreference(owner.PreferencesToUse(), true);
    EXPECT_EQ(owner.PreferencesToSave()->GetInt32("number", -1), 3);
    EXPECT_TRUE(owner.PreferencesToSave()->HasMessage("set"));

    BMessage replacement;
    replacement.AddBool("only", true);
    // Unlike SetPreference, which leaves other fields alone, this drops what was there from both
    // copies, so one name is left in each.
    owner.SetPreferences(&replacement);
    EXPECT_EQ(owner.PreferencesToUse()->CountNames(B_ANY_TYPE), 1);
    EXPECT_EQ(owner.PreferencesToSave()->CountNames(B_ANY_TYPE), 1);
}

TEST_F(PreferenceOwnerTest, GetPreferenceCopiesTheFirstValue)
{
    entry_ref ref;
    QxPreferenceOwner owner(&ref);
    BMessage values;
    values.AddString("name", "first");
    values.AddString("name", "second");
    owner.SetPreference(&values, true);

    BMessage out;
    out.AddString("name", "stale");
    // The stale value must be replaced, not joined by the new one, or the count would be above 1.
    // A missing name gives -1 and leaves the target as it was.
    EXPECT_EQ(owner.GetPreference("name", &out), 0);
    int32 count = 0;
    type_code type = 0;
    ASSERT_EQ(out.GetInfo("name", &type, &count), B_OK);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(out.GetString("name", ""), "first");

    BMessage untouched;
    EXPECT_EQ(owner.GetPreference("missing", &untouched), -1);
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST_F(PreferenceOwnerTest, UseAndSaveReportEachChangedValue)
{
    entry_ref ref;
    RecordingOwner owner(&ref);
    BMessage values;
    values.AddInt32("same", 1);
    values.AddInt32("list", 1);
    values.AddInt32("list", 2);
    values.AddString("text", "a");
    owner.SetPreference(&values, true);

    owner.StartEditing();
    // A round of editing that changes nothing must report nothing, and the SetPreference before it
    // reported nothing either.
    owner.Use();
    EXPECT_TRUE(owner.changed.empty());

    owner.StartEditing();
    BMessage* edit = owner.PreferencesToEdit();
    edit->ReplaceInt32("list", 0, 10);
    edit->ReplaceInt32("list", 1, 20);
    edit->ReplaceString("text", "a longer text");
    owner.Save();
    // One report for each value that differs: two for "list", one for "text", none for "same".
    EXPECT_EQ(owner.changed, (std::vector<std::string>{"list", "list", "text"}));
    EXPECT_EQ(owner.PreferencesToSave()->GetInt32("list", -1), 10);
}
