/*
 * Encodes and decodes the room message frames. Each frame is a var-uint kind; sync and auth frames
 * add a var-uint sub-kind; then comes a length-prefixed payload or string. Decoding reads only as
 * much as the kind needs.
 */
#include "rooms/protocol.hpp"

#include "collab/lib0.hpp"

namespace brisklane::rooms {

namespace {

// Message kinds and sync sub-kinds as y-protocols numbers them.
constexpr std::uint64_t kSync = 0;
constexpr std::uint64_t kAwareness = 1;
constexpr std::uint64_t kAuth = 2;
constexpr std::uint64_t kQueryAwareness = 3;
constexpr std::uint64_t kStep1 = 0;
constexpr std::uint64_t kStep2 = 1;
constexpr std::uint64_t kUpdate = 2;
constexpr std::uint64_t kPermissionDenied = 0;

// Every sync frame has this layout. For example, a step 2 carrying a 3-byte update is the bytes 0,
// 1, 3 followed by the three update bytes, since a var-uint below 128 takes one byte.
std::string framed(std::uint64_t kind, std::uint64_t sub_kind, std::string_view payload) {
  collab::Writer out;
  out.write_var_uint(kind);
  out.write_var_uint(sub_kind);
  out.write_var_bytes(payload);
  return out.take();
}

}  // namespace

Message decode_message(std::string_view bytes) {
  collab::Reader in(bytes);
  Message message;
  // An unknown outer kind leaves `kind` as Unknown and the payload empty, and reads nothing more.
  // An unknown sync sub-kind throws instead.
  switch (in.read_var_uint()) {
    case kSync:
      switch (in.read_var_uint()) {
        case kStep1:
          message.kind = MessageKind::SyncStep1;
          break;
        case kStep2:
          message.kind = MessageKind::SyncStep2;
          break;
        case kUpdate:
          message.kind = MessageKind::SyncUpdate;
          break;
        default:
          throw collab::DecodeError("unknown sync message");
      }
      message.payload = in.read_var_bytes();
      break;
    case kAwareness:
      message.kind = MessageKind::Awareness;
      message.payload = in.read_var_bytes();
      break;
    // The content of an auth message is not read; only its kind is reported.
    case kAuth:
      message.kind = MessageKind::Auth;
      break;
    case kQueryAwareness:
      message.kind = MessageKind::QueryAwareness;
      break;
    default:
      break;
  }
  return message;
}

std::string encode_sync_step1(std::string_view state_vector) {
  return framed(kSync, kStep1, state_vector);
}

std::string encode_sync_step2(std::string_view update) {
  return framed(kSync, kStep2, update);
}

std::string encode_sync_update(std::string_view update) {
  return framed(kSync, kUpdate, update);
}

std::string encode_awareness(std::string_view awareness_update) {
  collab::Writer out;
  out.write_var_uint(kAwareness);
  out.write_var_bytes(awareness_update);
  return out.take();
}

std::string encode_query_awareness() {
  collab::Writer out;
  out.write_var_uint(kQueryAwareness);
  return out.take();
}

// Kind 2, sub-kind 0, then the reason as a var string rather than var bytes.
std::string encode_permission_denied(std::string_view reason) {
  collab::Writer out;
  out.write_var_uint(kAuth);
  out.write_var_uint(kPermissionDenied);
  out.write_var_string(reason);
  return out.take();
}

}  // namespace brisklane::rooms
