#!/usr/bin/env bash
# Draws the program's own pictures into resources/graph/ with ImageMagick. The files are
# committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/resources/graph"
mkdir -p "$out"
cd "$out"
sans=DejaVu-Sans
bold=DejaVu-Sans-Bold
navy='#1f3a5f'
teal='#2c7a7b'
gold='#c9a227'

# Backgrounds: a quiet gradient with a faint diagonal ruling.
convert -size 637x457 gradient:'#f4f7fb'-'#d6e0ec' \
    -fill none -stroke '#c7d3e2' -strokewidth 1 \
    -draw "$(for i in $(seq -457 28 637); do printf 'line %d,0 %d,457 ' $i $((i + 457)); done)" \
    -quality 90 Kolva3.jpg
convert -size 800x600 gradient:'#eef2f7'-'#dfe7f0' -quality 90 fondokolva.JPG

# Title band of the main panel.
convert -size 601x96 gradient:"$navy"-'#2f5785' \
    -fill "$gold" -draw 'rectangle 0,88 601,91' \
    -font "$bold" -pointsize 44 -fill white -gravity west -annotate +24-10 'KOLVA' \
    -font "$sans" -pointsize 15 -fill '#dce6f2' -gravity west \
    -annotate +196-12 'Agentes de Percepción' \
    -annotate +196+12 'Impuesto de Sellos - Escribanos Públicos' \
    -quality 92 'Título3.jpg'

# The program's emblem: a round seal with a K.
emblem() { # size file
    local s=$1 f=$2 c=$(( $1 / 2 )) r=$(( $1 / 2 - 3 )) r2=$(( $1 / 2 - 9 ))
    convert -size "${s}x${s}" xc:white \
        -fill "$navy" -stroke "$gold" -strokewidth 3 -draw "circle $c,$c $c,$((c - r))" \
        -fill none -stroke '#ffffff90' -strokewidth 1 -draw "circle $c,$c $c,$((c - r2))" \
        -stroke none -font "$bold" -pointsize $(( s * 11 / 20 )) -fill white -gravity center \
        -annotate +0+0 'K' -quality 92 "$f"
}
emblem 96 logovarneo11.jpg
emblem 96 logovarneo10.jpg

# A stamp on a deed: the picture of the tax the program serves.
convert -size 96x96 xc:white \
    -fill '#f6f1e3' -stroke '#8a7b55' -strokewidth 2 -draw 'rectangle 18,8 78,88' \
    -stroke '#b8ab8a' -strokewidth 1 \
    -draw 'line 26,24 70,24 line 26,34 70,34 line 26,44 70,44 line 26,54 58,54' \
    -fill none -stroke "$teal" -strokewidth 3 -draw 'circle 60,70 60,52' \
    -stroke none -fill "$teal" -font "$bold" -pointsize 7 -draw "text 46,73 'SELLO'" \
    -quality 92 LOGOCELVA.JPG

# Centre picture of the about panel.
convert -size 200x110 xc:white \
    -fill '#eef3f8' -stroke "$navy" -strokewidth 2 -draw 'roundrectangle 4,4 195,105 12,12' \
    -stroke none -fill "$navy" -font "$bold" -pointsize 30 -gravity center -annotate +0-16 'KOLVA' \
    -fill "$teal" -font "$sans" -pointsize 12 -annotate +0+18 'Percepción de Sellos' \
    -quality 92 Acerca.jpg

# A plain shield for the authority.
convert -size 100x90 xc:white \
    -fill "$navy" -stroke "$gold" -strokewidth 3 \
    -draw 'path "M 20,8 L 80,8 L 80,46 Q 80,74 50,86 Q 20,74 20,46 Z"' \
    -fill "$gold" -stroke none -draw 'rectangle 24,30 76,36' -draw 'rectangle 24,44 76,50' \
    -draw 'polygon 50,56 53,64 61,64 55,69 57,77 50,72 43,77 45,69 39,64 47,64' \
    -quality 92 Escudo.jpg

# Close button picture: square like the other picture buttons, its word still readable when a
# square button of 41 pixels shows it.
convert -size 36x36 gradient:'#fdfdfd'-'#dde3ea' \
    -stroke '#b03030' -strokewidth 3 -draw 'line 12,4 24,16 line 24,4 12,16' \
    -stroke none -fill '#222222' -font "$bold" -pointsize 9 -gravity south -annotate +0+3 'Cerrar' \
    -quality 95 cancelar2.jpg

# Icon of the program and its panels.
convert -size 32x32 xc:none -fill "$navy" -stroke "$gold" -strokewidth 2 \
    -draw 'roundrectangle 1,1 30,30 6,6' -stroke none -fill white -font "$bold" -pointsize 22 \
    -gravity center -annotate +0+0 'K' \( +clone -resize 16x16 \) Varneo.ico

# Toolbar and button bitmaps (white stands for the background).
bmp() { convert -size "$1" xc:white "${@:3}" "BMP3:$2"; }
bmp 16x16 Cut.bmp -stroke '#404040' -strokewidth 1 -fill none \
    -draw 'line 5,1 10,10 line 10,1 5,10 circle 4,12 4,14 circle 11,12 11,14'
bmp 16x16 Copy.bmp -stroke '#404040' -fill white \
    -draw 'rectangle 2,1 9,10 rectangle 6,5 13,14'
bmp 16x16 Paste.bmp -stroke '#6b4f2a' -fill '#c8a06a' -draw 'rectangle 2,3 12,14' \
    -stroke '#404040' -fill white -draw 'rectangle 7,6 14,15 rectangle 5,1 9,4'
bmp 16x16 Paint.bmp -stroke "$teal" -strokewidth 2 -fill none \
    -draw 'arc 2,2 13,13 30,330' -fill "$teal" -stroke none -draw 'polygon 11,1 15,5 10,6'
bmp 16x16 Help.bmp -fill "$navy" -draw 'circle 8,8 8,1' -fill white -font "$bold" \
    -pointsize 11 -gravity center -annotate +0+0 '?'
bmp 24x24 'Trabajar con DDJJ1.bmp' -fill '#f6f1e3' -stroke '#6b6b6b' \
    -draw 'rectangle 4,2 18,21' -stroke '#9a9a9a' -draw 'line 7,7 15,7 line 7,11 15,11 line 7,15 12,15' \
    -stroke "$teal" -strokewidth 2 -draw 'line 12,20 22,10' -fill "$gold" -stroke none \
    -draw 'polygon 10,22 12,17 15,20'
bmp 24x24 Nuevo1.bmp -fill white -stroke '#6b6b6b' -draw 'polygon 5,2 15,2 19,6 19,21 5,21' \
    -draw 'line 15,2 15,6 line 15,6 19,6' -fill '#2e8b57' -stroke none \
    -draw 'rectangle 10,9 13,18 rectangle 7,12 16,15'
# The delete buttons: a waste bin, never to be taken for the close button's cross beside them.
bmp 24x24 Borrar2.bmp -fill '#f6dcdc' -stroke '#b02828' -strokewidth 1 \
    -draw 'polygon 6,8 18,8 16.5,21 7.5,21' -fill '#b02828' -stroke none \
    -draw 'rectangle 4,5 19,6 rectangle 10,3 13,4' -stroke '#b02828' \
    -draw 'line 10,11 10,18 line 13,11 13,18'

# The deed list's certificate and advance-payment buttons, and the emblem of the printed detail
# of operations.
bmp 24x24 Imprimir1.bmp -fill '#d9dde3' -stroke '#505050' -draw 'rectangle 3,9 20,17' \
    -fill white -draw 'rectangle 7,3 16,9' -draw 'rectangle 7,14 16,21' \
    -stroke '#9a9a9a' -draw 'line 9,17 14,17 line 9,19 14,19' -fill '#2e8b57' -stroke none \
    -draw 'rectangle 17,11 18,12'
convert -size 40x40 gradient:'#fdfdfd'-'#dde3ea' \
    -fill '#e8f3e8' -stroke '#2e7d32' -strokewidth 2 -draw 'roundrectangle 4,9 35,30 3,3' \
    -stroke none -fill '#2e7d32' -font "$bold" -pointsize 18 -gravity center -annotate +0+0 '$' \
    -quality 92 Pago.jpg
emblem 96 Logo11.jpg

# The declarations panel's generate button, and the authority's block of the printed sworn
# declaration form.
convert -size 40x40 gradient:'#fdfdfd'-'#dde3ea' \
    -fill white -stroke '#505050' -strokewidth 1 -draw 'polygon 9,4 25,4 31,10 31,35 9,35' \
    -draw 'line 25,4 25,10 line 25,10 31,10' -stroke '#9a9a9a' \
    -draw 'line 13,15 27,15 line 13,19 27,19 line 13,23 22,23' \
    -fill "$teal" -stroke none -draw 'polygon 21,26 35,26 35,22 39,30 35,38 35,34 21,34' \
    -quality 92 GenerarArchivo.jpg
convert -size 276x172 xc:white \
    -fill "$navy" -stroke "$gold" -strokewidth 3 \
    -draw 'path "M 18,30 L 78,30 L 78,70 Q 78,100 48,112 Q 18,100 18,70 Z"' \
    -fill "$gold" -stroke none -draw 'rectangle 22,52 74,58' -draw 'rectangle 22,66 74,72' \
    -draw 'polygon 48,78 51,86 59,86 53,91 55,99 48,94 41,99 43,91 37,86 45,86' \
    -fill "$navy" -font "$bold" -pointsize 15 -draw "text 92,56 'ADMINISTRACIÓN'" \
    -draw "text 92,76 'TRIBUTARIA'" -draw "text 92,96 'PROVINCIAL'" \
    -fill "$teal" -draw 'rectangle 92,104 262,106' \
    -font "$sans" -pointsize 10 -fill '#333333' -draw "text 18,140 'Impuesto de Sellos - Régimen de Percepción'" \
    -quality 92 logof2.jpg

# The advance-payment slip's logo.
convert -size 158x117 xc:white \
    -fill "$navy" -stroke "$gold" -strokewidth 3 -draw 'circle 40,44 40,10' \
    -stroke none -font "$bold" -pointsize 38 -fill white -gravity northwest -annotate +27+20 'K' \
    -fill "$navy" -font "$bold" -pointsize 13 -annotate +80+22 'Provincia' \
    -annotate +80+38 'de Celva' -font "$sans" -pointsize 9 -fill "$teal" \
    -annotate +5+90 'Dirección Provincial de Varneo' -quality 92 Logo22.jpg

# The import button of the reference tables: an arrow into a tray.
convert -size 24x24 xc:white -fill '#e8eef5' -stroke '#505050' -strokewidth 1 \
    -draw 'rectangle 3,15 20,21' -fill white -stroke none -draw 'rectangle 6,15 17,17' \
    -fill "$teal" -draw 'polygon 9,1 14,1 14,8 18,8 11.5,15 5,8 9,8' -quality 92 Importar.jpg
