// The MQTT address, the [mqtt] settings and the queue of records kept on disk.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app/clock.h"
#include "core/history/history_file.h"
#include "core/publish/mqtt/mqtt_publisher.h"
#include "core/publish/mqtt/mqtt_queue.h"
#include "core/publish/mqtt/mqtt_setup.h"
#include "core/publish/mqtt/mqtt_url.h"
#include "support/golden.h"
#include "support/scratch_folder.h"

namespace skyvane {
namespace {

using test::ReadFileBytes;
using test::ScratchFolder;
using test::WriteFileBytes;

TEST(MqttUrl, ParsesOrRefusesEachForm) {
  struct Row {
    const char* text;
    bool ok;
    bool tls;
    const char* user;
    const char* host;
    int port;
    const char* prefix;  // or, when not ok, a part of the message
  };
  const Row rows[] = {
      {"mqtt://broker", true, false, "", "broker", 1883, "skyvane"},
      {"mqtts://broker", true, true, "", "broker", 8883, "skyvane"},
      {"mqtt://127.0.0.1:1884/wx", true, false, "", "127.0.0.1", 1884, "wx"},
      {"mqtts://me@broker:1/home/wx/", true, true, "me", "broker", 1, "home/wx"},
      {"mqtt://[::1]:65535/", true, false, "", "::1", 65535, "skyvane"},
      {"mqtt://me:secret@broker", false, false, "", "", 0, "SKYVANE_MQTT_PASSWORD"},
      {"mqtt://me:@broker", false, false, "", "", 0, "PasswordFile"},
      {"http://broker", false, false, "", "", 0, "mqtt:// or mqtts://"},
      {"broker:1883", false, false, "", "", 0, "mqtt:// or mqtts://"},
      {"mqtt://", false, false, "", "", 0, "no host"},
      {"mqtt://@broker", false, false, "", "", 0, "user name"},
      {"mqtt://broker:0", false, false, "", "", 0, "1 to 65535"},
      {"mqtt://broker:65536", false, false, "", "", 0, "1 to 65535"},
      {"mqtt://broker:18x3", false, false, "", "", 0, "1 to 65535"},
      {"mqtt://broker:", false, false, "", "", 0, "empty"},
      {"mqtt://broker/wx/#", false, false, "", "", 0, "'+' or '#'"},
      {"mqtt://broker/a//b", false, false, "", "", 0, "'//'"},
      {"mqtt://broker/wx?x=1", false, false, "", "", 0, "query"},
      {"mqtt://[::1", false, false, "", "", 0, "not closed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    MqttUrl url;
    std::string error;
    ASSERT_EQ(ParseMqttUrl(r.text, url, error), r.ok) << error;
    if (!r.ok) {
      EXPECT_NE(error.find(r.prefix), std::string::npos) << error;
      EXPECT_EQ(error.find("secret"), std::string::npos) << "a password is never repeated";
      continue;
    }
    EXPECT_EQ(url.tls, r.tls);
    EXPECT_EQ(url.user, r.user);
    EXPECT_EQ(url.host, r.host);
    EXPECT_EQ(url.port, r.port);
    EXPECT_EQ(url.prefix, r.prefix);
  }
}

TEST(MqttSettings, OptionWinsOverTheIniAndThePasswordComesFromTheVariableOrTheFile) {
  ScratchFolder folder;
  WriteFileBytes(folder / "Skyvane.ini",
                 "[mqtt]\nUrl=mqtt://ini@inihost/ini\nPasswordFile=pw\nDiscovery=0\n"
                 "DiscoveryPrefix=ha\nNode=roof\n");
  WriteFileBytes(folder / "pw", "from-file\r\nsecond line\n");
  const MqttSettings settings = LoadMqttSettings(folder.path());
  EXPECT_FALSE(settings.discovery);

  MqttOptions o;
  bool enabled = false;
  std::string error;
  ASSERT_TRUE(MakeMqttOptions(settings, std::nullopt, nullptr, folder.path(), o, enabled, error)) << error;
  EXPECT_TRUE(enabled);
  EXPECT_EQ(o.url.host, "inihost");
  EXPECT_EQ(o.password, "from-file");
  EXPECT_FALSE(o.discovery);
  EXPECT_EQ(o.discoveryPrefix, "ha");
  EXPECT_EQ(o.node, "roof");
  EXPECT_EQ(o.queueFile, folder / "Skyvane.mqtt-queue");

  ASSERT_TRUE(MakeMqttOptions(settings, std::string("mqtt://opt@opthost/wx"), "from-env",
                              folder.path(), o, enabled, error));
  EXPECT_EQ(o.url.host, "opthost");
  EXPECT_EQ(o.url.user, "opt");
  EXPECT_EQ(o.password, "from-env");

  // Nothing configured: no publishing, and no complaint.
  ASSERT_TRUE(MakeMqttOptions(MqttSettings{}, std::nullopt, nullptr, folder.path(), o, enabled, error));
  EXPECT_FALSE(enabled);
}

TEST(MqttSettings, UnusableConfigurationsAreRefusedWithTheirReason) {
  ScratchFolder folder;
  struct Row {
    MqttSettings settings;
    const char* message;
  };
  MqttSettings missingPw;
  missingPw.url = "mqtt://u@h";
  missingPw.passwordFile = "no-such-file";
  MqttSettings missingCa;
  missingCa.url = "mqtts://h";
  missingCa.caFile = "no-such-ca.pem";
  MqttSettings badNode;
  badNode.url = "mqtt://h";
  badNode.node = "my/node";
  MqttSettings badUrl;
  badUrl.url = "mqtt://u:pw@h";
  MqttSettings folderPw = missingPw;
  folderPw.passwordFile = ".";
  const Row rows[] = {{missingPw, "cannot read the MQTT password file"},
                      {folderPw, "cannot read the MQTT password file"},
                      {missingCa, "CaFile"},
                      {badNode, "Node 'my/node'"},
                      {badUrl, "SKYVANE_MQTT_PASSWORD"}};
  for (const Row& r : rows) {
    MqttOptions o;
    bool enabled = false;
    std::string error;
    EXPECT_FALSE(MakeMqttOptions(r.settings, std::nullopt, nullptr, folder.path(), o, enabled, error));
    EXPECT_NE(error.find(r.message), std::string::npos) << error;
  }
}

std::vector<std::string> Payloads(const MqttQueue& q) {
  std::vector<std::string> out;
  for (const auto& e : q.After(0, 1000)) out.push_back(e.payload);
  return out;
}

TEST(MqttQueue, KeepsUnacknowledgedRecordsAcrossARestartOldestFirst) {
  ScratchFolder folder;
  const auto path = folder / "Skyvane.mqtt-queue";
  std::vector<std::string> notes;
  {
    MqttQueue q(path, 3);
    ASSERT_TRUE(q.Open(notes));
    for (const char* p : {"{\"s\":1}", "{\"s\":2}", "{\"s\":3}"}) ASSERT_TRUE(q.Push(p));
    const auto sent = q.After(0, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(q.Remove(sent[1].id));  // acknowledged out of order
    EXPECT_FALSE(q.Remove(sent[1].id));
    EXPECT_FALSE(q.Push("{\"s\":\n4}"));
    ASSERT_TRUE(q.Push("{\"s\":4}"));
    ASSERT_TRUE(q.Push("{\"s\":5}"));  // full: the oldest goes
    EXPECT_EQ(q.TakeDropped(), 1u);
    EXPECT_EQ(q.TakeDropped(), 0u);
  }
  MqttQueue again(path, 3);
  ASSERT_TRUE(again.Open(notes));
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(Payloads(again), (std::vector<std::string>{"{\"s\":3}", "{\"s\":4}", "{\"s\":5}"}));
  // New ids continue after the old ones, so the order holds.
  ASSERT_TRUE(again.Push("{\"s\":6}"));
  EXPECT_EQ(again.After(0, 10).back().payload, "{\"s\":6}");
  EXPECT_EQ(again.After(0, 10).size(), 3u);
}

// A logger killed between saving records and queueing them: the next start
// queues what the data file holds beyond the last sequence number queued.
TEST(MqttQueue, RecordsSavedButNeverQueuedAreQueuedAtTheNextStart) {
  const struct {
    const char* queue;  // what the earlier run left; nullptr: no queue yet
    std::size_t queued;
    const char* noted;
  } rows[] = {
      {nullptr, 0, "=15\n"},   // the first run with MQTT sends no old history
      {"=10\n", 5, "=15\n"},  // records 11..15 were saved but never queued
      {"=15\n", 0, "=15\n"},
      {"=20\n", 0, "=15\n"},  // a data file begun anew
  };
  for (const auto& r : rows) {
    ScratchFolder folder;
    std::filesystem::copy_file(test::GoldenFolder() / "Skyvane.dat", folder / "Skyvane.dat");
    if (r.queue != nullptr) WriteFileBytes(folder / "Skyvane.mqtt-queue", r.queue);
    FixedClock clock;
    HistoryFile file(clock);
    ASSERT_TRUE(file.OpenFile((folder / "Skyvane.dat").string()));
    MqttOptions options;
    options.url.host = "127.0.0.1";
    options.url.port = 1;  // no broker: the records stay queued
    options.queueFile = folder / "Skyvane.mqtt-queue";
    {
      MqttPublisher publisher(options, [](MqttLogLevel, const std::string&) {});
      ASSERT_TRUE(publisher.Start());
      publisher.CatchUp(file);
      EXPECT_EQ(publisher.QueuedRecords(), r.queued) << (r.queue ? r.queue : "none");
    }
    MqttQueue left(folder / "Skyvane.mqtt-queue", 100);
    std::vector<std::string> notes;
    ASSERT_TRUE(left.Open(notes));
    EXPECT_EQ(test::ReadFileBytes(folder / "Skyvane.mqtt-queue").substr(0, 4), r.noted);
    if (r.queued == 5) {
      EXPECT_NE(left.After(0, 1).at(0).payload.find("\"sequence\":11,"), std::string::npos);
    }
  }
}

TEST(MqttQueue, ACorruptFileIsKeptAsideAndItsReadableRecordsStayQueued) {
  ScratchFolder folder;
  const auto path = folder / "Skyvane.mqtt-queue";
  const std::string corrupt = "+1 {\"s\":1}\ngarbage\n+2 {\"s\":2}\n-1\n+2 {\"dup\":1}\n+3 {\"s\":3";
  WriteFileBytes(path, corrupt);
  std::vector<std::string> notes;
  MqttQueue q(path, 100);
  ASSERT_TRUE(q.Open(notes));
  EXPECT_EQ(Payloads(q), (std::vector<std::string>{"{\"s\":2}"}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("3 unreadable line(s)"), std::string::npos) << notes[0];
  EXPECT_NE(notes[0].find("Skyvane.mqtt-queue.corrupt"), std::string::npos) << notes[0];
  EXPECT_EQ(ReadFileBytes(folder / "Skyvane.mqtt-queue.corrupt"), corrupt);
  EXPECT_EQ(ReadFileBytes(path), "+2 {\"s\":2}\n");
}

// Whatever the file holds, only JSON objects are published again and the
// position in the data file survives line ends of another system.
TEST(MqttQueue, AHostileFileYieldsOnlyItsSoundRecordsAndKeepsItsPosition) {
  struct Row {
    std::string file;
    std::vector<std::string> payloads;
    std::optional<long long> sequence;
    const char* note;  // empty: none
  };
  const Row rows[] = {
      {"=15\r\n+1 {\"s\":1}\r\n+2 {\"s\":2}\r\n-1\r\n", {"{\"s\":2}"}, 15, ""},
      {"+1 [1,2]\n+2 {\"s\":2}\n+3 \"text\"\n+4 {\"s\":\n=7\n", {"{\"s\":2}"}, 7,
       "had 3 record(s) that are no JSON object, set aside"},
      {"+1 {\"s\":\"" + std::string(70000, 'x') + "\"}\n+2 {\"s\":2}\n", {"{\"s\":2}"}, std::nullopt,
       "had 1 unreadable line(s), skipped"},
      {std::string("\0\0\n+1 {\"s\":1}\n=x\n", 17), {"{\"s\":1}"}, std::nullopt, "had 2 unreadable line(s)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file.substr(0, 40));
    ScratchFolder folder;
    const auto path = folder / "Skyvane.mqtt-queue";
    WriteFileBytes(path, r.file);
    std::vector<std::string> notes;
    MqttQueue q(path, 100);
    ASSERT_TRUE(q.Open(notes));
    EXPECT_EQ(Payloads(q), r.payloads);
    EXPECT_EQ(q.LastSequence(), r.sequence);
    ASSERT_EQ(notes.size(), *r.note == '\0' ? 0u : 1u);
    if (notes.empty()) continue;
    EXPECT_NE(notes[0].find(r.note), std::string::npos) << notes[0];
    EXPECT_EQ(ReadFileBytes(folder / "Skyvane.mqtt-queue.corrupt"), r.file);
  }
}

TEST(MqttQueue, EachCorruptFileIsKeptUnderANameOfItsOwn) {
  ScratchFolder folder;
  const auto path = folder / "Skyvane.mqtt-queue";
  const std::string names[] = {"Skyvane.mqtt-queue.corrupt", "Skyvane.mqtt-queue.corrupt.2",
                               "Skyvane.mqtt-queue.corrupt.3"};
  for (int n = 0; n < 3; ++n) {
    const std::string content = "garbage " + std::to_string(n) + "\n";
    WriteFileBytes(path, content);
    std::vector<std::string> notes;
    MqttQueue q(path, 10);
    ASSERT_TRUE(q.Open(notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("kept as " + names[n]), std::string::npos) << notes[0];
  }
  for (int n = 0; n < 3; ++n) EXPECT_EQ(ReadFileBytes(folder / names[n]), "garbage " + std::to_string(n) + "\n");
}

TEST(MqttQueue, AQueueLargerThanItsCapacityLosesItsOldestWithANote) {
  ScratchFolder folder;
  const auto path = folder / "Skyvane.mqtt-queue";
  WriteFileBytes(path, "+1 {\"s\":1}\n+2 {\"s\":2}\n+3 {\"s\":3}\n");
  std::vector<std::string> notes;
  MqttQueue q(path, 2);
  ASSERT_TRUE(q.Open(notes));
  EXPECT_EQ(Payloads(q), (std::vector<std::string>{"{\"s\":2}", "{\"s\":3}"}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("dropped the 1 oldest"), std::string::npos) << notes[0];
}

TEST(MqttQueue, AFolderItCannotWriteKeepsTheQueueInMemory) {
  ScratchFolder folder;
  std::vector<std::string> notes;
  MqttQueue q(folder / "missing-folder" / "Skyvane.mqtt-queue", 10);
  EXPECT_FALSE(q.Open(notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("kept in memory only"), std::string::npos);
  EXPECT_TRUE(q.Push("{}"));
  EXPECT_EQ(q.Size(), 1u);
}

}  // namespace
}  // namespace skyvane
