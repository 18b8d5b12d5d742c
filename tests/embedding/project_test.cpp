/*
 * Tests the project's entry-point arguments. A new project has an empty, null-terminated list.
 * Setting the arguments copies them, so the caller may free its own vector. Passing null empties
 * the list again.
 */
#include "embedding/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> argumentsOf(VandrelleProject* project) {
  std::vector<std::string> result;
  // The list ends in a null pointer; it is not freed here.
  for (char** argument = vandrelle_project_get_entrypoint_arguments(project); *argument; ++argument) {
    result.emplace_back(*argument);
  }
  return result;
}

TEST(VandrelleProject, StartsWithNoArguments) {
  VandrelleProject* project = vandrelle_project_new();
  EXPECT_TRUE(argumentsOf(project).empty());
  g_object_unref(project);
}

TEST(VandrelleProject, KeepsItsOwnCopyOfTheArguments) {
  VandrelleProject* project = vandrelle_project_new();
  // "a|c d" splits into "a" and "c d"; the space stays inside the second argument.
  char** given = g_strsplit("a|c d", "|", -1);
  vandrelle_project_set_entrypoint_arguments(project, given);
  g_strfreev(given);
  EXPECT_EQ((std::vector<std::string>{"a", "c d"}), argumentsOf(project));

  vandrelle_project_set_entrypoint_arguments(project, nullptr);
  EXPECT_TRUE(argumentsOf(project).empty());
  g_object_unref(project);
}

}  // namespace
