-- wrk: every request a different result from the game, as velbrix-scores receives them. Each
-- thread sends its own names, so no two requests carry the same result.
local alphabet = "ABCDEFGHJKLMNPQRSTUVWXY123456789"
local threads = 0

function setup(thread)
  threads = threads + 1
  thread:set("thread_id", threads)
end

local function encode(text)
  local bits = {}
  for i = 1, #text do
    local b = text:byte(i)
    for k = 7, 0, -1 do
      bits[#bits + 1] = math.floor(b / 2 ^ k) % 2
    end
  end
  while #bits % 5 ~= 0 do
    table.insert(bits, 1, 0)
  end
  local out = {}
  for i = 1, #bits, 5 do
    local v = bits[i] * 16 + bits[i + 1] * 8 + bits[i + 2] * 4 + bits[i + 3] * 2 + bits[i + 4]
    out[#out + 1] = alphabet:sub(v + 1, v + 1)
  end
  return table.concat(out)
end

local sent = 0
function request()
  sent = sent + 1
  local text = "type=0|name=w" .. tostring(thread_id) .. "|score=" .. tostring(sent) ..
               "|key=X|p=|add=bench|z="
  while #text % 5 ~= 0 do
    text = text .. "0"
  end
  return wrk.format("GET", "/cgi/version.pl?hs&prg=Velbrix&inf=" .. encode(text))
end
