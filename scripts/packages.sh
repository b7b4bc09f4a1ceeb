# The Debian packages the scripts install, in two lists, and the function that installs those
# missing. Sourced by scripts/setup.sh and scripts/play.sh.

# What building and running the game needs: the compiler, CMake, the libraries the game and its
# data generator link, and the fonts it draws its text in.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev
  libopenmpt-dev libcurl4-openssl-dev libcairo2-dev libpng-dev libfontconfig-dev libfreetype-dev
  fonts-liberation2 fonts-dseg
)

# What the tests, the checks, the benchmarks and the package need on top.
test_packages=(
  git libsdl2-image-dev libsdl2-ttf-dev
  clang libclang-rt-14-dev llvm clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine time strace
  xvfb xauth xfonts-base xdotool desktop-file-utils appstream dpkg-dev
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev
)

# What only some tests use, and skip without: a PostgreSQL cluster the score server's tests
# start themselves, and a headless browser that shows its page.
optional_test_packages=(postgresql chromium)

# Installs the named packages that are not installed yet; quick when all are.
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
