// Built when libpqxx is not at hand: a postgresql:// database is refused with a message.

#include <stdexcept>

#include "store.h"

namespace velbrix::scores {

std::unique_ptr<ResultStore> OpenPostgresStore(const std::string&) {
  throw std::runtime_error("this velbrix-scores was built without PostgreSQL (libpqxx)");
}

}  // namespace velbrix::scores
