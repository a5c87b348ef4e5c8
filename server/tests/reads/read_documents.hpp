#pragma once

namespace brisklane::testing {

// The start-up documents, with the selections the client sends.
namespace docs {
extern const char* const kPrivats;
extern const char* const kMessages;
extern const char* const kNotifications;
extern const char* const kWalls;
extern const char* const kFiles;
extern const char* const kFolders;
extern const char* const kEvents;
extern const char* const kMeetingrooms;
extern const char* const kVideocalls;
extern const char* const kAiConversations;
extern const char* const kAiMessages;
}  // namespace docs

}  // namespace brisklane::testing
