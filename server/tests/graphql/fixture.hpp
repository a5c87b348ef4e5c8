// A small schema shared by the engine tests.
#pragma once

#include <string>

#include "graphql/engine.hpp"

namespace gql::testing {

// Used by the execution tests. users is [User!]! with first defaulting to 10, and email is
// non-null so a null email errors. nums and maybeNums differ only in item nullability.
inline const char* kFixtureSdl = R"(
"The root of reads"
type Query {
  user(id: ID!): User
  users(first: Int = 10, role: Role): [User!]!
  node(id: ID!): Node
  search(text: String!): [SearchResult]
  echo(value: Int, f: Float, s: String, b: Boolean, id: ID, when: DateTime,
       filter: Filter, tags: [String!], role: Role): JSON
  failing: String
  failingRequired: String!
  nums: [Int!]
  maybeNums: [Int]
}

type Mutation {
  append(text: String!): [String!]!
}

type Subscription {
  taskUpdated(projectId: ID!): Task
  pinged: String
}

interface Node { id: ID! }

type User implements Node {
  id: ID!
  name: String
  email: String!
  role: Role
  friends: [User]
  team: Team
}

type Team implements Node { id: ID! title: String }
type Task implements Node { id: ID! title: String! done: Boolean }

union SearchResult = User | Task

enum Role { ADMIN MEMBER GUEST }

scalar DateTime
scalar JSON

input Filter {
  text: String
  limit: Int = 5
  range: Range
  required: Boolean!
}

input Range { from: Int to: Int }
)";

// Parses kFixtureSdl on each call, so every caller gets its own Schema to bind resolvers to.
inline Schema fixture_schema() {
  return Schema::parse(kFixtureSdl);
}

}  // namespace gql::testing
