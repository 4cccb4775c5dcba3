# png_size(<file> <width var> <height var>): a PNG's size, read from its header, so the
# metadata states the picture's real size.
function(png_size file width_var height_var)
    # The IHDR chunk's width and height, big-endian, right after the signature and its header.
    file(READ ${file} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING ${header} 0 8 width_hex)
    string(SUBSTRING ${header} 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    set(${width_var} ${width} PARENT_SCOPE)
    set(${height_var} ${height} PARENT_SCOPE)
endfunction()
