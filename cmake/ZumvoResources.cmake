# zumvo_add_resources(<target> <id> <type> <file> [<id> <type> <file>]...)
# Embeds files into an executable as resources the engine finds by id and type.
function(zumvo_add_resources target)
endfunction()
