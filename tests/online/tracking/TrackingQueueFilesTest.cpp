/*
 * Checks how the manager saves its queues to files and reads them back, also after damage, failed
 * writes and a kill in the middle of a rewrite. The main queue alternates between two files: a
 * rewrite goes to the one not active and then removes the other, while the priority queue has a
 * single file. Constructing a manager loads the files; updateSaveFile() and the destructor rewrite
 * them, so the scope of each manager decides what is on disk. The tests prepare files with
 * TrackingQueueWriter and compare bytes, record texts or the queues of a new manager.
 */
#include "online/tracking/TrackingManager.h"
#include "online/tracking/TrackingQueueFile.h"
#include "tests/online/tracking/TrackingTestFolder.h"
#include "tests/support/KillAtWriteStage.h"
#include "tests/support/LittleEndianBytes.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TrackingQueueWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using tralo::TrackingManager;

// GetActiveFile() reports 1 for the first main file and -1 for the second.
constexpr const char* File1 = TrackingManager::MainQueueFile1;
constexpr const char* File2 = TrackingManager::MainQueueFile2;
constexpr const char* Prio = TrackingManager::PrioQueueFile;

// The texts of a file's records, read with the writer's layout.
std::vector<std::string> RecordTexts(const std::vector<uint8_t>& bytes, size_t offset) {
    std::vector<std::string> texts;
    while (offset < bytes.size()) {
        // A record is a 4-byte id, a flag byte, a 4-byte event count, a 4-byte text length at
        // offset 9, the text and a closing zero. A text of 7 bytes thus makes a record of 13 + 7 +
        // 1 = 21. The lengths are not compared with the file's size, so pass whole files only,
        // with offset 8 for a main file to step over its two counters.
        const uint32_t length = U32At(bytes, offset + 9);
        texts.emplace_back(bytes.begin() + std::ptrdiff_t(offset + 13),
                           bytes.begin() + std::ptrdiff_t(offset + 13 + length));
        offset += 13 + length + 1;
    }
    return texts;
}

class TrackingQueueFilesTest : public ::testing::Test {
protected:
    TrackingTestFolder folder;

    // A failed ASSERT leaves only this helper; the calling test goes on and fails as a whole.
    void Save(const char* name, const TrackingQueueWriter& writer) {
        ASSERT_TRUE(writer.SaveFile(folder.dir.File(name)));
    }
    void CheckDump();
};

TEST_F(TrackingQueueFilesTest, TheDumpFollowsTheRecordLayout) {
    {
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        // Set before the pushes, so that the message takes id 7 and the header holds 6 as last
        // sent and 7 as last recorded.
        TrackingManager::lastMessageSent = 6;
        TrackingManager::lastRecordedMessageId = 6;
        manager.pushEventToMessageQueue("{\"a\":1}");
        manager.pushEventToMessageQueue("{\"b\":2}");
        manager.pushEventToPrioMessageQueue("{\"p\":3}");
        manager.updateSaveFile();
        EXPECT_EQ(manager.GetActiveFile(), -1) << "a fresh installation writes file 2 first";
        // The destructor's rewrite goes to file 1 again: look while the manager lives.
        CheckDump();
    }
}

void TrackingQueueFilesTest::CheckDump() {
    const std::vector<uint8_t> main = folder.Read(File2);
    // After the counters comes one record: id 7, flag 0, two events and length 15, which is 7 + 1
    // + 7 for the two texts and their comma.
    const std::vector<uint8_t> expected = {6, 0, 0, 0, 7, 0, 0, 0, // counters
                                           7, 0, 0, 0, 0, 2, 0, 0, 0, 15, 0, 0, 0};
    ASSERT_GE(main.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(main.begin(), main.begin() + 21), expected);
    // The explicit 16 keeps the closing zero in the expected string: 15 bytes of text and the
    // terminator.
    EXPECT_EQ(std::string(main.begin() + 21, main.end()), std::string("{\"a\":1},{\"b\":2}\0", 16));
    EXPECT_FALSE(folder.Exists(File1));
    const std::vector<uint8_t> prio = folder.Read(Prio);
    // The priority file has no counters in front: its first record starts at byte 0, with id 0
    // there and the event count at byte 5.
    EXPECT_EQ(prio.size(), 13u + 7 + 1);
    EXPECT_EQ(U32At(prio, 0), 0u);
    EXPECT_EQ(U32At(prio, 5), 1u);
}

// Ids run from 10, so record n has id 10 + n. The manager loads 100 records and remembers where it
// stopped reading. The rewrite must put the remaining loaded messages first, then the unread
// records, then the new message, or events would be lost or change places.
TEST_F(TrackingQueueFilesTest, ARewriteCarriesLoadedBacklogAndNewMessagesInOrder) {
    // 102 records: A and B among the loaded 100, the last two the never-loaded backlog T.
    TrackingQueueWriter writer = TrackingQueueWriter::MainFile(3, 200);
    writer.AddNumbered(102, 10);
    Save(File1, writer);
    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    ASSERT_EQ(manager.GetMessages().size(), 100u);
    // Texts {"n":0} to {"n":9} take 7 bytes, the next ones 8.
    EXPECT_EQ(manager.GetReadOffset(), int32_t(8 + 10 * 21 + 90 * 22));
    manager.deleteMessagesOlderThan(107); // leaves A and B: ids 108 and 109
    manager.pushEventToMessageQueue(std::string(4999, 'C').c_str());
    manager.updateSaveFile();
    EXPECT_EQ(manager.GetActiveFile(), -1);
    EXPECT_FALSE(folder.Exists(File1));
    const std::vector<std::string> texts = RecordTexts(folder.Read(File2), 8);
    EXPECT_EQ(texts, (std::vector<std::string>{"{\"n\":98}", "{\"n\":99}", "{\"n\":100}",
                                               "{\"n\":101}", std::string(4999, 'C')}));
    // After the rewrite the queue matches the new file: two loaded messages, two from the backlog
    // and the new one, which now counts as read from a file too.
    EXPECT_EQ(manager.GetMessages().size(), 5u);
    EXPECT_TRUE(manager.GetMessages().back()->fromFile);
}

TEST_F(TrackingQueueFilesTest, OfTwoHundredFiftyRecordsAHundredLoadAndTheRestCarriesOver) {
    TrackingQueueWriter writer = TrackingQueueWriter::MainFile(-1, 249);
    writer.AddNumbered(250, 0);
    Save(File2, writer);
    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_EQ(manager.GetMessages().size(), 100u);
    EXPECT_EQ(manager.GetActiveFile(), -1);
    manager.updateSaveFile();
    // Nothing was added or deleted, so the rewrite must reproduce the file byte for byte, the
    // header included.
    EXPECT_EQ(folder.Read(File1), writer.Bytes()) << "records 101 to 250 unchanged";
    EXPECT_FALSE(folder.Exists(File2));
    EXPECT_TRUE(folder.Read(Prio).empty()) << "an empty priority queue writes an empty file";
}

// "x" is saved with id 43, so the header holds 41 and 43, and the next new message has to be 44.
TEST_F(TrackingQueueFilesTest, TheHeaderContinuesTheNumberingAfterARestart) {
    {
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        TrackingManager::lastMessageSent = 41;
        TrackingManager::lastRecordedMessageId = 42;
        manager.pushEventToMessageQueue("x");
    } // the destructor rewrites
    // The counters are static and outlive the first manager; resetting them imitates a new
    // process, so the values checked below can only come from the file.
    TrackingManager::lastMessageSent = -1;
    TrackingManager::lastRecordedMessageId = -1;
    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_EQ(TrackingManager::lastMessageSent, 41);
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, 43);
    manager.pushEventToMessageQueue(std::string(4999, 'y').c_str());
    EXPECT_EQ(manager.GetMessages().back()->id, 44);
}

// The priority file carries no counters, so reading it alone leaves the last recorded id at -1.
TEST_F(TrackingQueueFilesTest, ThePriorityFileIsReadWithoutAMainFile) {
    TrackingQueueWriter prio = TrackingQueueWriter::PrioFile();
    prio.Add({0, false, 1, "{\"p\":1}"});
    Save(Prio, prio);
    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    ASSERT_EQ(manager.GetPrioMessages().size(), 1u);
    EXPECT_EQ(manager.GetPrioMessages()[0]->text, "{\"p\":1}");
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, -1);
}

TEST_F(TrackingQueueFilesTest, DamagedLengthsAndCutsLoadWhatPrecedesThem) {
    // Two negative lengths, one that would overflow when added to a 32-bit offset, and one that
    // merely runs past the end of the file. Without a valid length the start of the next record is
    // unknown, so the good record behind the damage is lost as well.
    for (int32_t length : {-1, INT32_MIN, INT32_MAX, 1000}) {
        TrackingQueueWriter writer = TrackingQueueWriter::MainFile(1, 2);
        writer.AddNumbered(2, 1);
        writer.AddWithLength({3, false, 1, "{\"bad\":1}"}, length);
        writer.AddNumbered(1, 4);
        Save(File1, writer);
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        EXPECT_EQ(manager.GetMessages().size(), 2u) << length;
        manager.updateSaveFile();
        EXPECT_EQ(RecordTexts(folder.Read(File2), 8).size(), 2u) << "the damage is not copied";
        // Leaves the next pass with only the file 1 it saves itself; the destructor's rewrite goes
        // to file 1 and is overwritten there.
        remove(folder.dir.File(File2).c_str());
    }
    TrackingQueueWriter whole = TrackingQueueWriter::MainFile(1, 2);
    whole.AddNumbered(3, 1);
    // Cuts the file at each byte from nothing to its full 71, so that each field is broken off
    // once.
    for (size_t cut = 0; cut <= whole.Bytes().size(); ++cut) {
        SaveBytes(folder.dir.File(File1), whole.Cut(cut));
        // The priority queue gets the same bytes but expects no header, so it reads the counters
        // as the start of a record. Its contents are not checked; loading and rewriting just have
        // to get through.
        SaveBytes(folder.dir.File(Prio), whole.Cut(cut));
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        // A record counts only with its closing zero: a cut at 70 gives 62 / 21 = 2, the whole 71
        // bytes give 3. Below 8 the unsigned subtraction would wrap around.
        const size_t complete = cut < 8 ? 0 : (cut - 8) / 21;
        EXPECT_EQ(manager.GetMessages().size(), complete) << cut;
        manager.ClearQueuedEvents();
        manager.updateSaveFile();
        remove(folder.dir.File(File2).c_str());
    }
}

TEST_F(TrackingQueueFilesTest, ALastIdPastTheHighestDropsTheQueueAndNumbersAnew) {
    // The highest possible number, the first one above MaxId and the first one below Unnumbered.
    // Counting on from INT32_MAX would overflow.
    for (int32_t recorded : {INT32_MAX, tralo::Message::MaxId + 1, -2}) {
        // A file 2 left from the pass before could be chosen instead of the file 1 saved here.
        std::remove(folder.dir.File(File2).c_str());
        TrackingQueueWriter writer = TrackingQueueWriter::MainFile(3, recorded);
        writer.AddNumbered(2, 4);
        Save(File1, writer);
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        EXPECT_TRUE(manager.GetMessages().empty()) << recorded;
        EXPECT_EQ(TrackingManager::lastRecordedMessageId, tralo::Message::Unnumbered) << recorded;
        // The next numbering starts from the beginning.
        manager.pushEventToMessageQueue("{\"a\":1}");
        // No message is deleted for -1, but the call numbers the unnumbered one: -1 + 1 gives 0.
        manager.deleteMessagesOlderThan(-1);
        EXPECT_EQ(TrackingManager::lastRecordedMessageId, 0) << recorded;
    }
}

// Whichever of the two files fails, neither may be replaced, the active file stays the same and
// the queues in memory are kept, so a later rewrite can still save everything.
TEST_F(TrackingQueueFilesTest, AFailedWriteKeepsTheOldFiles) {
    TrackingQueueWriter writer = TrackingQueueWriter::MainFile(1, 5);
    writer.AddNumbered(5, 1);
    Save(File1, writer);
    TrackingQueueWriter prio = TrackingQueueWriter::PrioFile();
    prio.Add({0, false, 1, "{\"p\":1}"});
    Save(Prio, prio);
    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    manager.pushEventToMessageQueue("new");
    manager.pushEventToPrioMessageQueue("newprio");
    // "new" joins the first message and "newprio" the priority one: the main file takes
    // 117 bytes and the priority file 29. Each budget cuts one write.
    for (int64_t budget : {0, 30, 117, 130}) {
        tralo::QueueFileWriter::SetWriteBudget(budget);
        EXPECT_EQ(manager.updateSaveFile(), 0) << budget;
        tralo::QueueFileWriter::SetWriteBudget(-1);
        EXPECT_EQ(folder.Read(File1), writer.Bytes());
        EXPECT_EQ(folder.Read(Prio), prio.Bytes());
        EXPECT_FALSE(folder.Exists(File2));
        EXPECT_EQ(manager.GetActiveFile(), 1);
        EXPECT_EQ(manager.GetMessages().size(), 5u);
    }
    // With the limit lifted, the same manager saves what the failed attempts could not, the joined
    // event included.
    EXPECT_EQ(manager.updateSaveFile(), 1);
    EXPECT_EQ(RecordTexts(folder.Read(File2), 8).size(), 5u);
    EXPECT_EQ(manager.GetMessages()[0]->text, "{\"n\":0},new");
}

// A whole file beats a newer one that is cut; the time of writing decides only between two whole
// files. When no whole file exists, the readable start of a damaged one is still loaded, as the
// damage test above shows.
TEST_F(TrackingQueueFilesTest, TheNewestMainFileThatReadsWholeIsLoaded) {
    TrackingQueueWriter four = TrackingQueueWriter::MainFile(3, 8);
    four.AddNumbered(4, 5);
    TrackingQueueWriter two = TrackingQueueWriter::MainFile(3, 8);
    two.AddNumbered(2, 7);
    // A file 2 that a write in place left empty or cut loses to a whole file 1.
    for (size_t cut : {size_t(0), size_t(5), size_t(8 + 10), two.Bytes().size() - 1}) {
        Save(File1, four);
        SaveBytes(folder.dir.File(File2), two.Cut(cut));
        {
            TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
            EXPECT_EQ(manager.GetMessages().size(), 4u) << cut;
            EXPECT_EQ(manager.GetActiveFile(), 1) << cut;
        } // the destructor's rewrite replaces the cut file
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        EXPECT_EQ(manager.GetMessages().size(), 4u) << cut;
        EXPECT_FALSE(folder.Exists(File1));
    }
    // Both whole (a rewrite stopped before it removed the old one): the later one holds.
    using Clock = std::filesystem::file_time_type::clock;
    for (bool firstIsNewer : {true, false}) {
        Save(File1, four);
        Save(File2, two);
        // The files are saved too close together for their times to be told apart reliably, so one
        // is moved ten seconds back.
        const std::filesystem::file_time_type earlier = Clock::now() - std::chrono::seconds(10);
        std::filesystem::last_write_time(folder.dir.File(firstIsNewer ? File2 : File1), earlier);
        TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        EXPECT_EQ(manager.GetMessages().size(), firstIsNewer ? 4u : 2u);
        EXPECT_EQ(manager.GetActiveFile(), firstIsNewer ? 1 : -1);
    }
}

// The events of a queue in order; the test's events hold no comma.
std::vector<std::string> EventsOf(const std::vector<std::unique_ptr<tralo::Message>>& queue) {
    std::vector<std::string> events;
    for (const std::unique_ptr<tralo::Message>& message : queue) {
        size_t start = 0;
        // Each comma ends one event and the rest after the last comma is the final one: "a,b"
        // gives a and b. An empty text gives one empty event. Message borders vanish this way, so
        // tests can compare events however they were packed.
        for (size_t comma; (comma = message->text.find(',', start)) != std::string::npos;
             start = comma + 1)
            events.push_back(message->text.substr(start, comma - start));
        events.push_back(message->text.substr(start));
    }
    return events;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds an old state, stops a rewrite at a chosen stage and loads what is left. Both files are
// written and synced before either is renamed, and the priority file is renamed first. A kill
// between the renames therefore leaves a new priority file beside the old main file, but neither
// file is ever a mixture.
TEST_F(TrackingQueueFilesTest, AKillDuringARewriteLeavesEachFilePreviousOrNew) {
    using Stage = WholeFileWriter::Stage;
    constexpr int Kills = 20;
    // The main file's writes come first (17 of them here), then the priority file's.
    constexpr int MainWrites = 17;
    // mainReplaced is true only once the second rename is done. Both main files then exist, and
    // loading has to pick the new one.
    const struct {
        Stage stage;
        int firstOccurrence;
        int occurrenceStep;
        bool mainReplaced;
    } points[] = {{Stage::Opened, 1, 0, false},      // the main file's temporary opened
                  {Stage::Opened, 2, 0, false},      // the priority file's
                  {Stage::PartWritten, 1, 1, false}, // half written, at every write in turn
                  {Stage::Synced, 1, 0, false},      // the main file synced
                  {Stage::Synced, 2, 0, false},      // both synced, before the renames
                  {Stage::Replaced, 1, 0, false},    // the priority file renamed
                  {Stage::Replaced, 2, 0, true}};    // both, the old main file not removed
    const std::vector<std::string> newMain = {"{\"new\":1}", std::string(4999, 'y')};
    const std::vector<std::string> newPrio = {"{\"newp\":1}"};
    for (const auto& point : points) {
        for (int kill = 0; kill < Kills; ++kill) {
            // Files and temporaries left by the kill before would change what the next manager
            // loads.
            std::filesystem::remove_all(folder.dir.Path());
            std::filesystem::create_directories(folder.dir.Path());
            std::vector<std::string> oldMain;
            // The 3 to 22 old events fit one message, so the main file has the same number of
            // records at every kill.
            for (int i = 0; i < 3 + kill; ++i)
                oldMain.push_back("{\"o\":" + std::to_string(i) + "}");
            const std::vector<std::string> oldPrio = {"{\"op\":" + std::to_string(kill) + "}"};
            {
                TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
                for (const std::string& event : oldMain)
                    manager.pushEventToMessageQueue(event.c_str());
                manager.pushEventToPrioMessageQueue(oldPrio[0].c_str());
            } // written by the destructor
            // With a step of 1 the kills go through writes 1 to 17 and start over: kill 16 hits
            // write 17, kill 17 write 1 again. A step of 0 repeats the same point with different
            // old contents.
            const int occurrence =
                point.firstOccurrence + (point.occurrenceStep * kill) % MainWrites;
            std::string why;
            ASSERT_TRUE(KillAtWriteStage(
                point.stage, occurrence,
                [&] {
                    TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
                    for (const std::string& event : newMain)
                        manager.pushEventToMessageQueue(event.c_str());
                    manager.pushEventToPrioMessageQueue(newPrio[0].c_str());
                    // Called explicitly so that the kill hits this rewrite, while the manager
                    // still lives.
                    manager.updateSaveFile();
                },
                &why))
                << why << " at stage " << int(point.stage) << " " << occurrence;
            TrackingManager after("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
            const std::vector<std::string> main = EventsOf(after.GetMessages());
            const std::vector<std::string> prio = EventsOf(after.GetPrioMessages());
            // The new events come after the old ones because the manager loaded the old file
            // before they were pushed.
            EXPECT_EQ(main, point.mainReplaced ? Joined(oldMain, newMain) : oldMain)
                << int(point.stage) << " " << occurrence;
            EXPECT_TRUE(prio == oldPrio || prio == Joined(oldPrio, newPrio))
                << int(point.stage) << " " << occurrence;
            // Before the first rename the old priority file must still be in place, so the looser
            // check above is not enough.
            if (point.stage != Stage::Replaced) {
                EXPECT_EQ(prio, oldPrio);
            }
        }
    }
}

} // namespace
